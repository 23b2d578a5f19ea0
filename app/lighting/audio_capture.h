#pragma once
// Loudness capture for keyboards that run their own music effect: a thread captures the sound the
// computer plays as 16-bit samples and, once per send interval, hands the newest packet to its owner,
// which turns it into one level report for the keyboard.
//
// The owner hears of the capture through a proxy with three callbacks: the format once the capture is
// running, the data every interval (no samples when nothing new arrived), and the stop when the thread
// ends. All three run on the capture thread.
//
// Most of the time nobody needs the levels. The owner says so from its data callback; the capture then
// ends its stream at the sound server and rests, calling the data callback without samples after each
// rest so the owner can say when it wants levels again. Whoever knows the levels are about to be
// needed (the music effect coming on screen) ends the rest at once.

#include "app/core/sleeper.h"
#include "app/lighting/background_thread.h"
#include "app/lighting/loopback_source.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace tastrel {

class AudioCapture final : private PacketSink {
public:
    class IProxy {
    public:
        virtual ~IProxy() = default;
        virtual void OnStop() = 0;
        // `samples` holds every channel's samples interleaved.
        virtual void OnData(std::span<const std::int16_t> samples, int block_size, int bits_per_sample, int channels) = 0;
        virtual void OnFormat(const CaptureFormat& format) = 0;
    };

    // Forwards each callback to a member function of `Owner`, when one was registered.
    template <class Owner>
    class Proxy final : public IProxy {
    public:
        using StopHandler = void (Owner::*)();
        using DataHandler = void (Owner::*)(std::span<const std::int16_t>, int, int, int);
        using FormatHandler = void (Owner::*)(const CaptureFormat&);

        explicit Proxy(Owner& owner) : owner_(owner) {}

        void RegisterStop(StopHandler handler) { stop_ = handler; }
        void RegisterData(DataHandler handler) { data_ = handler; }
        void RegisterFormat(FormatHandler handler) { format_ = handler; }

        void OnStop() override {
            if (stop_) (owner_.*stop_)();
        }
        void OnData(std::span<const std::int16_t> samples, int block_size, int bits_per_sample, int channels) override {
            if (data_) (owner_.*data_)(samples, block_size, bits_per_sample, channels);
        }
        void OnFormat(const CaptureFormat& format) override {
            if (format_) (owner_.*format_)(format);
        }

    private:
        Owner& owner_;
        StopHandler stop_ = nullptr;
        DataHandler data_ = nullptr;
        FormatHandler format_ = nullptr;
    };

    // Without a source the default output is captured through PulseAudio; without a sleeper the pauses
    // are real ones that Stop cuts short.
    explicit AudioCapture(std::unique_ptr<LoopbackSource> source = nullptr, Sleeper* sleeper = nullptr);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Starts the thread (false when one runs). Once the capture runs, the thread reports the format and
    // then data every `send_interval_ms`. A capture that cannot start, or that breaks, is tried again about
    // once a second; meanwhile no data comes.
    bool Start(IProxy& proxy, int send_interval_ms);
    // Ends the loop; the stop callback runs before this returns.
    void Stop();
    // Takes effect after the current pause. Held to at least 1 ms.
    void SetSendInterval(int milliseconds);
    // Whether the owner needs levels; taken up after the current data callback. Wanted until said otherwise.
    void SetLevelsWanted(bool wanted) { levels_wanted_ = wanted; }
    // Ends the current rest (or the next), so the owner is asked at once.
    void EndRest() { thread_.Nudge(); }
    // Whether the thread tried to capture and nothing runs (no sound server, no output to capture).
    bool CaptureFailing() const { return failing_.load(); }
    // Told of every change of CaptureFailing, on the capture thread; it must only take note.
    void SetCaptureListener(std::function<void(bool failing)> listener);

    static constexpr int kRetryMs = 1000;
    static constexpr int kRestMs = 2000;

private:
    void Run(IProxy& proxy);
    // Starts the source, pausing between tries, until it runs or the thread is told to end. True once it runs.
    bool StartCapturing(IProxy& proxy, CaptureFormat& format);
    // Hands on the newest packet of the interval; false when the capture broke.
    bool HandOnNewest(IProxy& proxy, const CaptureFormat& format);
    // No stream while nobody needs levels; the owner is asked again after each rest.
    void Rest(IProxy& proxy, const CaptureFormat& format);
    void SetFailing(bool failing);
    void OnPacket(const AudioPacket& packet) override;

    std::unique_ptr<LoopbackSource> source_;
    BackgroundThread thread_;
    std::atomic<int> send_interval_ms_{100};
    std::atomic<bool> levels_wanted_{true};
    std::atomic<bool> failing_{false};
    std::mutex listener_mutex_;
    std::function<void(bool)> listener_;
    std::vector<std::int16_t> samples_;  // the newest packet, on the capture thread only
};

}  // namespace tastrel
