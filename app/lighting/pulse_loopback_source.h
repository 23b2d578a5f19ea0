#pragma once
// Loopback capture through PulseAudio (or PipeWire's PulseAudio server): a record stream on the monitor
// of the default sink, in the sink's own rate and channel count, with samples as 32-bit floats or 16-bit
// integers. With a listener set, the source also watches the server for a change of the default sink.
//
// The stream delivers packets as long as the owner's packet interval (10 ms until it sets one) and keeps
// at most a quarter second; older sound is dropped by the server rather than queued, so a reader that
// falls behind still sees what plays now.
//
// Calls are not serialised against each other: the owner makes them from one thread at a time (the
// visualizer holds its capture lock around them). The listener runs on the PulseAudio thread.

#include "app/lighting/loopback_source.h"

#include <memory>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace tastrel {

class PulseLoopbackSource final : public LoopbackSource {
public:
    PulseLoopbackSource(SampleType type, std::string client_name, std::string stream_name);
    ~PulseLoopbackSource() override;
    PulseLoopbackSource(const PulseLoopbackSource&) = delete;
    PulseLoopbackSource& operator=(const PulseLoopbackSource&) = delete;

    bool Start() override;
    void Stop() override;
    CaptureFormat Format() const override;
    PacketRead ReadPacket(PacketSink& sink) override;
    void SetPacketInterval(int milliseconds) override;
    void SetDefaultOutputListener(std::function<void()> listener) override;

    // The sink whose monitor is being captured; empty when stopped.
    std::string CapturedSink() const;

private:
    struct MainloopDeleter {
        void operator()(pa_threaded_mainloop* mainloop) const;
    };
    struct ContextDeleter {
        void operator()(pa_context* context) const;
    };
    struct StreamDeleter {
        void operator()(pa_stream* stream) const;
    };
    class Lock;

    bool EnsureMainloop();
    bool EnsureContextLocked();
    bool SubscribeLocked();
    bool ConnectStreamLocked(const std::string& sink, const std::string& monitor, int rate, int channels);
    void OnServerChanged();
    // Keeps a new value of one of the owner's wishes and, when a stream runs, tells it the change.
    template <class Value, class Apply>
    void ChangeWish(Value& wish, Value value, Apply apply_to_stream);
    bool StreamReadyLocked() const;

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);

    const SampleType type_;
    const std::string client_name_;
    const std::string stream_name_;
    std::function<void()> listener_;

    std::unique_ptr<pa_threaded_mainloop, MainloopDeleter> mainloop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::unique_ptr<pa_stream, StreamDeleter> stream_;
    CaptureFormat format_;
    // Both written under the mainloop lock, by Start and by the server-change callback.
    std::string default_sink_;
    std::string captured_sink_;
    std::vector<std::uint8_t> silence_;
    // The owner's pace, kept across restarts of the stream; written by the owner, under the mainloop lock
    // once there is a mainloop.
    int packet_ms_ = 10;
};

}  // namespace tastrel
