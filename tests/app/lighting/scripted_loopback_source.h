#pragma once
// A loopback source that plays back packets a test queued, and records what was asked of it. Like the
// real one, a stopped source hands out nothing.

#include "app/lighting/loopback_source.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace tastrel::testing {

class ScriptedLoopbackSource final : public LoopbackSource {
public:
    // Room for the record of many reads, so reading allocates nothing a test could count.
    explicit ScriptedLoopbackSource(CaptureFormat format) : format_(format) { events_.reserve(1024); }

    // A packet of float or 16-bit samples as the format says; `frames` defaults to what the bytes hold.
    template <class Sample>
    void Queue(const std::vector<Sample>& samples, std::size_t frames = 0) {
        std::vector<std::uint8_t> bytes(samples.size() * sizeof(Sample));
        if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
        std::lock_guard lock(mutex_);
        packets_.push_back({std::move(bytes), frames ? frames : samples.size() * sizeof(Sample) / format_.block_size});
    }
    // The next read reports the capture lost.
    void LoseCapture() {
        std::lock_guard lock(mutex_);
        lose_next_ = true;
    }
    void RefuseStart() {
        std::lock_guard lock(mutex_);
        refuse_start_ = true;
    }
    // The sound server is back: the next start works.
    void AllowStart() {
        std::lock_guard lock(mutex_);
        refuse_start_ = false;
    }
    // What the backend's thread would do when the default output changes.
    void ChangeDefaultOutput() {
        std::lock_guard lock(mutex_);
        if (listener_) listener_();
    }

    bool Start() override {
        std::lock_guard lock(mutex_);
        events_.push_back("start");
        started_ = !refuse_start_;
        return started_;
    }
    void Stop() override {
        std::lock_guard lock(mutex_);
        events_.push_back("stop");
        started_ = false;
    }
    CaptureFormat Format() const override { return format_; }
    PacketRead ReadPacket(PacketSink& sink) override {
        std::lock_guard lock(mutex_);
        ++reads_;
        if (!started_) return PacketRead::Empty;
        if (lose_next_) {
            lose_next_ = false;
            events_.push_back("lost");
            return PacketRead::Lost;
        }
        if (packets_.empty()) return PacketRead::Empty;
        // Popped first: the sink sees it once, and freeing it is the caller's only allocator use.
        current_ = std::move(packets_.front());
        packets_.pop_front();
        events_.push_back("packet");
        sink.OnPacket({current_.bytes, current_.frames});
        return PacketRead::Packet;
    }
    void SetPacketInterval(int milliseconds) override {
        std::lock_guard lock(mutex_);
        packet_interval_ms_ = milliseconds;
    }
    void SetDefaultOutputListener(std::function<void()> listener) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }

    std::vector<std::string> Events() const { return Locked(events_); }
    int Reads() const { return Locked(reads_); }
    std::size_t Waiting() const {
        std::lock_guard lock(mutex_);
        return packets_.size();
    }
    bool Started() const { return Locked(started_); }
    int PacketInterval() const { return Locked(packet_interval_ms_); }

private:
    template <class Value>
    Value Locked(const Value& field) const {
        std::lock_guard lock(mutex_);
        return field;
    }

    struct Packet {
        std::vector<std::uint8_t> bytes;
        std::size_t frames = 0;
    };

    const CaptureFormat format_;
    mutable std::mutex mutex_;
    std::deque<Packet> packets_;
    Packet current_;
    std::function<void()> listener_;
    std::vector<std::string> events_;
    int reads_ = 0;
    bool started_ = false;
    bool lose_next_ = false;
    bool refuse_start_ = false;
    int packet_interval_ms_ = 0;
};

// Interleaved stereo frames of a sine: `frames` frames at `rate`, both channels alike.
inline std::vector<float> StereoSine(double frequency, double amplitude, int rate, std::size_t frames,
                                     std::size_t first_frame = 0) {
    std::vector<float> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(first_frame + i) / rate;
        const float value = static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * t));
        samples[2 * i] = samples[2 * i + 1] = value;
    }
    return samples;
}

}  // namespace tastrel::testing
