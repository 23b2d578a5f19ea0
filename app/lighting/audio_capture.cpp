#include "app/lighting/audio_capture.h"

#include "app/lighting/pulse_loopback_source.h"

#include <algorithm>
#include <cstring>

namespace tastrel {
namespace {

// Room for the packets of a few hundred milliseconds, so a packet never makes the buffer grow.
constexpr std::size_t kReservedSamples = 48000;

std::unique_ptr<LoopbackSource> DefaultSource() {
    return std::make_unique<PulseLoopbackSource>(SampleType::Int16, "Tastrel", "Keyboard music");
}

}  // namespace

AudioCapture::AudioCapture(std::unique_ptr<LoopbackSource> source, Sleeper* sleeper)
    : source_(source ? std::move(source) : DefaultSource()), thread_(sleeper) {
    samples_.reserve(kReservedSamples);
}

AudioCapture::~AudioCapture() {
    Stop();
}

bool AudioCapture::Start(IProxy& proxy, int send_interval_ms) {
    if (thread_.IsStarted()) return false;
    SetSendInterval(send_interval_ms);
    return thread_.Start("audio capture", [this, &proxy] { Run(proxy); });
}

void AudioCapture::Stop() {
    thread_.Stop();
}

void AudioCapture::SetSendInterval(int milliseconds) {
    send_interval_ms_ = std::max(1, milliseconds);
}

void AudioCapture::SetCaptureListener(std::function<void(bool failing)> listener) {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
}

void AudioCapture::SetFailing(bool failing) {
    if (failing_.exchange(failing) == failing) return;
    std::lock_guard lock(listener_mutex_);
    if (listener_) listener_(failing);
}

void AudioCapture::Run(IProxy& proxy) {
    CaptureFormat format;
    while (thread_.IsRunning()) {
        if (!levels_wanted_) {
            Rest(proxy, format);
            continue;
        }
        if (!StartCapturing(proxy, format)) break;
        // The owner's answer to each interval's data decides whether the stream stays.
        while (thread_.IsRunning() && HandOnNewest(proxy, format) && levels_wanted_) {
            source_->SetPacketInterval(send_interval_ms_);
            thread_.Pause(send_interval_ms_);
        }
        source_->Stop();
    }
    proxy.OnStop();
}

void AudioCapture::Rest(IProxy& proxy, const CaptureFormat& format) {
    thread_.Pause(kRestMs);
    if (thread_.IsRunning()) proxy.OnData({}, format.block_size, format.bits_per_sample, format.channels);
}

bool AudioCapture::StartCapturing(IProxy& proxy, CaptureFormat& format) {
    while (thread_.IsRunning()) {
        // The server sends at the pace the owner reads.
        source_->SetPacketInterval(send_interval_ms_);
        if (source_->Start()) {
            SetFailing(false);
            format = source_->Format();
            proxy.OnFormat(format);
            return true;
        }
        SetFailing(true);
        thread_.Pause(kRetryMs);
    }
    return false;
}

bool AudioCapture::HandOnNewest(IProxy& proxy, const CaptureFormat& format) {
    // Everything that arrived during the pause is read; only the newest packet is handed on, so the level
    // follows what plays now instead of working through a queue.
    bool fresh = false;
    for (;;) {
        const PacketRead read = source_->ReadPacket(*this);
        if (read == PacketRead::Packet) {
            fresh = true;
            continue;
        }
        if (read == PacketRead::Lost) {
            SetFailing(true);
            return false;
        }
        break;
    }
    const std::span<const std::int16_t> samples = fresh ? std::span<const std::int16_t>(samples_)
                                                        : std::span<const std::int16_t>();
    proxy.OnData(samples, format.block_size, format.bits_per_sample, format.channels);
    return true;
}

void AudioCapture::OnPacket(const AudioPacket& packet) {
    // An odd byte count (never seen from a 16-bit stream) is rounded up with a zero byte.
    samples_.assign((packet.bytes.size() + 1) / 2, 0);
    if (!packet.bytes.empty()) std::memcpy(samples_.data(), packet.bytes.data(), packet.bytes.size());
}

}  // namespace tastrel
