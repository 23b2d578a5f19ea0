#pragma once
// Where the music lighting hears the sound the computer plays: a capture of the default output's
// loopback. The PulseAudio backend is the real one; tests hand in scripted sources.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tastrel {

enum class SampleType { Float32, Int16 };

struct CaptureFormat {
    SampleType type = SampleType::Float32;
    int sample_rate = 0;
    int channels = 0;
    int bits_per_sample = 0;
    int block_size = 0;  // bytes per frame: channels × bytes per sample
    int bytes_per_second = 0;

    bool operator==(const CaptureFormat&) const = default;
};

CaptureFormat MakeCaptureFormat(SampleType type, int sample_rate, int channels);

// One captured packet: whole frames of interleaved samples in the source's format.
struct AudioPacket {
    std::span<const std::uint8_t> bytes;
    std::size_t frames = 0;
};

class PacketSink {
public:
    virtual void OnPacket(const AudioPacket& packet) = 0;

protected:
    ~PacketSink() = default;
};

enum class PacketRead {
    Packet,  // one packet went to the sink
    Empty,   // nothing waiting, or not started
    Lost,    // the capture broke (its device went away); it stays broken until started again
};

class LoopbackSource {
public:
    virtual ~LoopbackSource() = default;

    // (Re)starts capturing the current default output, dropping a previous capture first. False when
    // nothing can be captured; the source then stays stopped.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // The format of the running capture; meaningful after a successful Start.
    virtual CaptureFormat Format() const = 0;
    // Hands the oldest waiting packet to `sink` and releases it. The sink must not call back into the
    // source. Silent stretches the backend knows of arrive as zeros.
    virtual PacketRead ReadPacket(PacketSink& sink) = 0;
    // The pace the owner reads at: the backend delivers packets of about this many milliseconds, so each
    // read finds one packet instead of a burst. Applies to the running capture too.
    virtual void SetPacketInterval(int milliseconds) = 0;
    // Called whenever the user's default output changes, on a thread of the backend while it holds its
    // own lock: the listener must only take note (set a flag) and return.
    virtual void SetDefaultOutputListener(std::function<void()> listener) = 0;
};

}  // namespace tastrel
