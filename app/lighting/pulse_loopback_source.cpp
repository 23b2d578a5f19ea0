/*
 * Captures the default output's monitor through PulseAudio's threaded mainloop. Start creates the
 * mainloop and the context on first use, asks the server for the default sink, looks up that
 * sink's monitor source and sample format, and connects a record stream to it. Each of these steps
 * waits under the mainloop lock and is woken by callbacks that signal the loop. ReadPacket peeks
 * one fragment, hands it to the sink, and then drops it. A server subscription watches for a
 * change of default sink and calls the listener, which leaves the restart to the owner.
 */
#include "app/lighting/pulse_loopback_source.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace tastrel {
namespace {

// Caps the server's recording buffer for the stream at 250 ms of sound.
constexpr pa_usec_t kQueueUsec = 250 * PA_USEC_PER_MSEC;
// Half the queue: a packet longer than that would leave no room for the next one.
constexpr int kLongestPacketMs = 125;

pa_buffer_attr RecordBuffer(const pa_sample_spec& sample_format, int packet_ms) {
    pa_buffer_attr buffer{};
    // maxlength bounds the queue, and fragsize is the packet size the server delivers. Example:
    // float stereo at 48000 Hz with 20 ms gives 20 × 48 × 8 = 7680 bytes.
    buffer.maxlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kQueueUsec, &sample_format));
    buffer.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(packet_ms * PA_USEC_PER_MSEC, &sample_format));
    // These fields are for playback; −1 leaves them at the server's default.
    buffer.tlength = buffer.prebuf = buffer.minreq = static_cast<std::uint32_t>(-1);
    return buffer;
}

// For requests whose reply nobody waits for: the server carries them out in order with the stream's data.
void Forget(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

// An operation reference that is given back on every way out.
class Operation {
public:
    explicit Operation(pa_operation* operation) : operation_(operation) {}
    ~Operation() {
        if (operation_) pa_operation_unref(operation_);
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Waits, with the mainloop lock held, until the operation ends; true when it completed. A context
    // that fails meanwhile cancels it and wakes the wait through the context's state callback.
    bool Wait(pa_threaded_mainloop* mainloop, pa_context* context) {
        if (!operation_) return false;
        // A completed operation leaves RUNNING after its callback has signalled the loop. Checking
        // the context on each round keeps a lost connection from making the wait last forever.
        while (pa_operation_get_state(operation_) == PA_OPERATION_RUNNING) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                pa_operation_cancel(operation_);
                return false;
            }
            pa_threaded_mainloop_wait(mainloop);
        }
        // A cancelled operation ends in a state other than DONE, so it counts as a failure.
        return pa_operation_get_state(operation_) == PA_OPERATION_DONE;
    }

private:
    pa_operation* operation_;
};

struct ServerReply {
    pa_threaded_mainloop* mainloop = nullptr;
    std::string default_sink;
};

struct SinkReply {
    pa_threaded_mainloop* mainloop = nullptr;
    bool found = false;
    pa_sample_spec sample_format{};
    std::string monitor;
};

void OnServerReply(pa_context*, const pa_server_info* info, void* userdata) {
    auto* reply = static_cast<ServerReply*>(userdata);
    // A server without a default sink leaves default_sink empty, and Start treats that as a
    // failure.
    if (info && info->default_sink_name) reply->default_sink = info->default_sink_name;
    pa_threaded_mainloop_signal(reply->mainloop, 0);
}

void OnSinkReply(pa_context*, const pa_sink_info* info, int end_of_list, void* userdata) {
    auto* reply = static_cast<SinkReply*>(userdata);
    // The callback runs once for the matching sink and once more with end_of_list set. Only that
    // last call wakes the waiter, so the reply is complete when Wait returns.
    if (end_of_list == 0 && info) {
        reply->found = true;
        reply->sample_format = info->sample_spec;
        if (info->monitor_source_name) reply->monitor = info->monitor_source_name;
        return;
    }
    pa_threaded_mainloop_signal(reply->mainloop, 0);
}

// Waits, mainloop lock held, until an object's state is `ready` (true) or has failed (false); the object's
// state callback wakes the wait at every change.
template <class State, class ReadState, class IsGood>
bool WaitUntilReady(pa_threaded_mainloop* mainloop, ReadState read_state, State ready, IsGood is_good) {
    for (;;) {
        const State state = read_state();
        if (state == ready) return true;
        // is_good turns a failed or terminated state into false, so the loop never waits on an
        // object that can no longer become ready.
        if (!is_good(state)) return false;
        pa_threaded_mainloop_wait(mainloop);
    }
}

void OnSignalled(pa_context*, int, void* mainloop) {
    // Wakes the waiter of the subscribe operation. The success flag is not read, because Wait
    // checks the operation's state itself.
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

}  // namespace

class PulseLoopbackSource::Lock {
public:
    // Holds the mainloop lock for a scope. The entry points that touch stream_ or context_ take
    // one of these.
    explicit Lock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) { pa_threaded_mainloop_lock(mainloop_); }
    ~Lock() { pa_threaded_mainloop_unlock(mainloop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

void PulseLoopbackSource::MainloopDeleter::operator()(pa_threaded_mainloop* mainloop) const {
    // Stopping ends the loop's thread before the loop is freed. This must not be called with the
    // lock held.
    pa_threaded_mainloop_stop(mainloop);
    pa_threaded_mainloop_free(mainloop);
}

void PulseLoopbackSource::ContextDeleter::operator()(pa_context* context) const {
    // The callbacks are cleared first, so disconnecting cannot call back into a source that is
    // being torn down.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void PulseLoopbackSource::StreamDeleter::operator()(pa_stream* stream) const {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    // The state callback is cleared before disconnecting, for the same reason as the context's.
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseLoopbackSource::PulseLoopbackSource(SampleType type, std::string client_name, std::string stream_name)
    : type_(type), client_name_(std::move(client_name)), stream_name_(std::move(stream_name)) {}

PulseLoopbackSource::~PulseLoopbackSource() {
    // A source that was never started has no mainloop and nothing to release.
    if (!mainloop_) return;
    {
        // The stream is released before the context it belongs to, both under the lock, because
        // the loop thread may be using them.
        Lock lock(mainloop_.get());
        stream_.reset();
        context_.reset();
    }
    // The mainloop goes last and outside the lock, since stopping it ends the thread that needs
    // that lock.
    mainloop_.reset();
}

void PulseLoopbackSource::SetDefaultOutputListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

bool PulseLoopbackSource::Start() {
    if (!EnsureMainloop()) return false;
    Lock lock(mainloop_.get());
    // Any earlier capture is dropped first, so a Start that fails leaves the source stopped.
    stream_.reset();
    captured_sink_.clear();
    if (!EnsureContextLocked()) return false;

    ServerReply server{mainloop_.get(), {}};
    // The temporary Operation lives until the end of the full expression, so its reference is
    // released right after the wait.
    if (!Operation(pa_context_get_server_info(context_.get(), OnServerReply, &server)).Wait(mainloop_.get(), context_.get())) {
        return false;
    }
    if (server.default_sink.empty()) return false;
    // Remembered so that OnServerChanged can tell a real change of default sink from other server
    // events.
    default_sink_ = server.default_sink;

    SinkReply sink{mainloop_.get(), false, {}, {}};
    Operation query(pa_context_get_sink_info_by_name(context_.get(), server.default_sink.c_str(), OnSinkReply, &sink));
    // A sink without a monitor source cannot be recorded from.
    if (!query.Wait(mainloop_.get(), context_.get()) || !sink.found || sink.monitor.empty()) return false;
    // The capture takes the sink's own rate and channel count.
    return ConnectStreamLocked(server.default_sink, sink.monitor, static_cast<int>(sink.sample_format.rate),
                               sink.sample_format.channels);
}

void PulseLoopbackSource::Stop() {
    if (!mainloop_) return;
    Lock lock(mainloop_.get());
    stream_.reset();
    captured_sink_.clear();
}

CaptureFormat PulseLoopbackSource::Format() const {
    return format_;
}

std::string PulseLoopbackSource::CapturedSink() const {
    if (!mainloop_) return {};
    Lock lock(mainloop_.get());
    return captured_sink_;
}

PacketRead PulseLoopbackSource::ReadPacket(PacketSink& sink) {
    if (!mainloop_) return PacketRead::Empty;
    Lock lock(mainloop_.get());
    // There is no stream when the source has not been started or has been stopped.
    if (!stream_) return PacketRead::Empty;
    const pa_stream_state_t state = pa_stream_get_state(stream_.get());
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) return PacketRead::Lost;
    // The stream is still connecting, so there is nothing to read yet.
    if (state != PA_STREAM_READY) return PacketRead::Empty;

    const void* data = nullptr;
    std::size_t bytes = 0;
    // pa_stream_peek returns the next fragment without consuming it; the drop below consumes it
    // once the sink is done.
    if (pa_stream_peek(stream_.get(), &data, &bytes) < 0) return PacketRead::Lost;
    // An empty queue gives no bytes and must not be dropped.
    if (bytes == 0) return PacketRead::Empty;
    if (!data) {
        // A hole in the recording: the server knows nothing was there, which sounds like silence.
        if (silence_.size() < bytes) silence_.resize(bytes);
        std::fill_n(silence_.begin(), bytes, std::uint8_t{0});
        data = silence_.data();
    }
    // Example: 7680 bytes of 8-byte float stereo frames give 960 frames. A format without a block
    // size gives 0 frames rather than dividing by zero.
    const std::size_t frames = format_.block_size > 0 ? bytes / static_cast<std::size_t>(format_.block_size) : 0;
    sink.OnPacket({std::span(static_cast<const std::uint8_t*>(data), bytes), frames});
    // The data is dropped only after the sink has returned, because the pointer it was given is
    // valid only until then.
    pa_stream_drop(stream_.get());
    return PacketRead::Packet;
}

void PulseLoopbackSource::SetPacketInterval(int milliseconds) {
    // The interval is clamped to 1..125 ms, so 200 becomes 125.
    ChangeWish(packet_ms_, std::clamp(milliseconds, 1, kLongestPacketMs), [&] {
        // This only runs while the stream is ready, so stream_ and its sample spec exist.
        const pa_buffer_attr buffer = RecordBuffer(*pa_stream_get_sample_spec(stream_.get()), packet_ms_);
        // The new attributes go out without waiting for the server's reply.
        Forget(pa_stream_set_buffer_attr(stream_.get(), &buffer, nullptr, nullptr));
    });
}

// Before the first Start there is no mainloop yet, and nothing to tell.
template <class Value, class Apply>
void PulseLoopbackSource::ChangeWish(Value& wish, Value value, Apply apply_to_stream) {
    // The lock is skipped only before the first Start, when there is no loop thread to race with.
    std::optional<Lock> lock;
    if (mainloop_) lock.emplace(mainloop_.get());
    // An unchanged value sends nothing to the server.
    if (wish == value) return;
    wish = value;
    // A stream that is not ready yet picks up the new value in ConnectStreamLocked, which builds
    // its buffer from packet_ms_.
    if (StreamReadyLocked()) apply_to_stream();
}

bool PulseLoopbackSource::StreamReadyLocked() const {
    return stream_ && pa_stream_get_state(stream_.get()) == PA_STREAM_READY;
}

bool PulseLoopbackSource::EnsureMainloop() {
    if (mainloop_) return true;
    std::unique_ptr<pa_threaded_mainloop, MainloopDeleter> mainloop(pa_threaded_mainloop_new());
    if (!mainloop) return false;
    // Named before it starts: the name is given to the thread as it is created, whereas naming a running
    // loop renames the calling thread instead.
    pa_threaded_mainloop_set_name(mainloop.get(), "pulse capture");
    // The thread never started, so the loop is freed directly instead of through the deleter,
    // which would stop it first.
    if (pa_threaded_mainloop_start(mainloop.get()) < 0) {
        pa_threaded_mainloop_free(mainloop.release());
        return false;
    }
    mainloop_ = std::move(mainloop);
    return true;
}

bool PulseLoopbackSource::EnsureContextLocked() {
    // A ready context is kept, together with its subscription; a failed or unfinished one is
    // replaced.
    if (context_ && pa_context_get_state(context_.get()) == PA_CONTEXT_READY) return true;
    // The old context is released before the new one is made, so its callbacks stop pointing at
    // this source.
    context_.reset();
    context_.reset(pa_context_new(pa_threaded_mainloop_get_api(mainloop_.get()), client_name_.c_str()));
    if (!context_) return false;
    // The state callback only signals the loop, which wakes WaitUntilReady and Operation::Wait
    // whenever the context changes state.
    pa_context_set_state_callback(context_.get(), OnContextState, this);
    // Never start a sound server of our own: without one there is simply nothing to light up.
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        context_.reset();
        return false;
    }
    const bool ready = WaitUntilReady(
        mainloop_.get(), [this] { return pa_context_get_state(context_.get()); }, PA_CONTEXT_READY,
        [](pa_context_state_t state) { return PA_CONTEXT_IS_GOOD(state) != 0; });
    if (!ready) {
        context_.reset();
        return false;
    }
    // With no listener set, there is no one to tell, so no subscription is made.
    return !listener_ || SubscribeLocked();
}

bool PulseLoopbackSource::SubscribeLocked() {
    pa_context_set_subscribe_callback(
        context_.get(),
        [](pa_context*, pa_subscription_event_type_t event, std::uint32_t, void* self) {
            // Only server-facility events are passed on to OnServerChanged.
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
                static_cast<PulseLoopbackSource*>(self)->OnServerChanged();
            }
        },
        this);
    // OnSignalled wakes this wait when the server acknowledges the subscription.
    Operation subscribe(pa_context_subscribe(context_.get(), PA_SUBSCRIPTION_MASK_SERVER, OnSignalled, mainloop_.get()));
    return subscribe.Wait(mainloop_.get(), context_.get());
}

// On the PulseAudio thread, mainloop lock held. Server changes include the default source and other
// settings; only a different default sink counts.
void PulseLoopbackSource::OnServerChanged() {
    // This runs on the loop thread, so it cannot wait for the reply; the reply is handled in its
    // own callback instead.
    pa_operation* query = pa_context_get_server_info(
        context_.get(),
        [](pa_context*, const pa_server_info* info, void* userdata) {
            auto* self = static_cast<PulseLoopbackSource*>(userdata);
            // Events that leave the default sink as it was, such as a change of default source,
            // stop here.
            if (!info || !info->default_sink_name || self->default_sink_ == info->default_sink_name) return;
            self->default_sink_ = info->default_sink_name;
            // The listener runs on the loop thread with the lock held.
            if (self->listener_) self->listener_();
        },
        this);
    // The reference is released at once, and the callback still runs when the reply arrives.
    if (query) pa_operation_unref(query);
}

bool PulseLoopbackSource::ConnectStreamLocked(const std::string& sink, const std::string& monitor, int rate,
                                              int channels) {
    const CaptureFormat format = MakeCaptureFormat(type_, rate, channels);
    pa_sample_spec sample_format{};
    // The NE formats use the machine's native byte order, so samples can be read as plain float or
    // int16 values.
    sample_format.format = type_ == SampleType::Float32 ? PA_SAMPLE_FLOAT32NE : PA_SAMPLE_S16NE;
    sample_format.rate = static_cast<std::uint32_t>(rate);
    sample_format.channels = static_cast<std::uint8_t>(channels);
    // Rejects rates or channel counts that do not form a valid sample spec, such as zero channels.
    if (!pa_sample_spec_valid(&sample_format)) return false;

    // This replaces any previous stream, and the deleter disconnects the old one first.
    stream_.reset(pa_stream_new(context_.get(), stream_name_.c_str(), &sample_format, nullptr));
    if (!stream_) return false;
    pa_stream_set_state_callback(stream_.get(), OnStreamState, this);

    const pa_buffer_attr buffer = RecordBuffer(sample_format, packet_ms_);
    // A stream that may not move dies with its sink, instead of being rescued onto a microphone.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_.get(), monitor.c_str(), &buffer, flags) < 0) {
        stream_.reset();
        return false;
    }
    const bool ready = WaitUntilReady(
        mainloop_.get(), [this] { return pa_stream_get_state(stream_.get()); }, PA_STREAM_READY,
        [](pa_stream_state_t state) { return PA_STREAM_IS_GOOD(state) != 0; });
    if (!ready) {
        stream_.reset();
        return false;
    }
    // format_ is only updated once the stream is ready, so a failed connect keeps the previous
    // format.
    format_ = format;
    captured_sink_ = sink;
    return true;
}

void PulseLoopbackSource::OnContextState(pa_context*, void* self) {
    // Both state callbacks only wake the waiters, which read the state themselves.
    pa_threaded_mainloop_signal(static_cast<PulseLoopbackSource*>(self)->mainloop_.get(), 0);
}

void PulseLoopbackSource::OnStreamState(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseLoopbackSource*>(self)->mainloop_.get(), 0);
}

}  // namespace tastrel
