#include "app/lighting/visualizer.h"

#include "app/lighting/picture_composer.h"
#include "app/lighting/pulse_loopback_source.h"

#include <utility>

namespace tastrel {
namespace {

// Hundredths of a degree the hues turn per frame.
constexpr float kHueStep = 500.0f;
constexpr int kBarBrightness = 100;

std::unique_ptr<LoopbackSource> DefaultSource() {
    return std::make_unique<PulseLoopbackSource>(SampleType::Float32, "Tastrel", "Music lighting");
}

}  // namespace

Visualizer::Visualizer(std::unique_ptr<LoopbackSource> source, Sleeper* sleeper)
    : source_(source ? std::move(source) : DefaultSource()),
      thread_(sleeper),
      pictures_(std::make_unique<Pictures>()),
      back_(&pictures_->second),
      front_(&pictures_->first) {
    source_->SetDefaultOutputListener([this] { OnDefaultDeviceChanged(); });
    // A packet per frame: the drain finds one waiting instead of several smaller ones.
    source_->SetPacketInterval(kFramePauseMs);
}

Visualizer::~Visualizer() {
    Stop();
    // The source's thread may still report a default-output change until the source is gone.
    source_.reset();
}

void Visualizer::Initialise() {
    if (initialised_.exchange(true)) return;
    RestartCapture();
    analyser_.ClearLevels();
    active_ = false;
    thread_.Start("visualizer", [this] {
        while (thread_.IsRunning()) Turn();
    });
}

void Visualizer::Stop() {
    thread_.Stop();
}

void Visualizer::RestartCapture() {
    std::lock_guard lock(capture_mutex_);
    restart_pending_ = false;
    // A resting capture starts afresh with the next frame anyway; starting it now would leave a stream
    // at the sound server that nobody reads.
    if (!resting_) StartCaptureLocked();
}

void Visualizer::SetCaptureListener(std::function<void(bool failing)> listener) {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
}

void Visualizer::StartCaptureLocked() {
    frames_without_capture_ = 0;
    SetCapturing(source_->Start());
}

void Visualizer::SetCapturing(bool capturing) {
    capturing_ = capturing;
    if (failing_.exchange(!capturing) == !capturing) return;
    std::lock_guard lock(listener_mutex_);
    if (listener_) listener_(!capturing);
}

void Visualizer::Turn() {
    if (active_) {
        RenderFrame();
        thread_.Pause(kFramePauseMs);
    } else {
        RestCapture();
        thread_.Pause(kIdlePauseMs);
    }
}

void Visualizer::RenderFrame() {
    if (hue_phase_ >= 360.0f) hue_phase_ = 0.0f;
    else if (hue_phase_ < 0.0f) hue_phase_ = 360.0f;

    analyser_.Settings().gain = gain_;
    analyser_.Decay();
    DrainCapture();
    analyser_.Analyse();

    schemes_.Fill(pictures_->background, background_scheme_, background_brightness_, hue_phase_);
    schemes_.Fill(pictures_->bars, bar_scheme_, kBarBrightness, hue_phase_);
    ComposePicture(pictures_->bars, pictures_->background, analyser_.Displayed(), *back_);
    {
        std::lock_guard lock(picture_mutex_);
        std::swap(front_, back_);
    }
    hue_phase_ += kHueStep / 100.0f;
}

void Visualizer::DrainCapture() {
    std::lock_guard lock(capture_mutex_);
    // A capture that failed (no server yet, or its device went away) is tried again now and then, so the
    // bars come back by themselves once there is sound to capture. One that rested starts at once.
    const bool restart = restart_pending_.exchange(false);
    if (resting_ || restart || (!capturing_ && ++frames_without_capture_ >= kRetryFrames)) {
        resting_ = false;
        StartCaptureLocked();
    }
    while (capturing_) {
        const PacketRead read = source_->ReadPacket(*this);
        if (read == PacketRead::Packet) continue;
        // A capture whose device went away ends here; the next restart brings it back.
        if (read == PacketRead::Lost) {
            source_->Stop();
            SetCapturing(false);
        }
        break;
    }
    // Without capture nothing refreshes the window. Analysed again every frame, the last sound heard
    // would keep its bars standing; forgotten, they sink by the decay.
    if (!capturing_) analyser_.ClearWindow();
}

// Nobody looks at the picture: the stream at the sound server ends until the next frame, which starts it
// afresh, so the sound heard before the rest is not analysed after it. Whether the capture fails is
// left as last known.
void Visualizer::RestCapture() {
    {
        std::lock_guard lock(capture_mutex_);
        if (!resting_) {
            source_->Stop();
            capturing_ = false;
            resting_ = true;
        }
    }
    analyser_.ClearWindow();
}

void Visualizer::OnPacket(const AudioPacket& packet) {
    analyser_.FeedPacket(packet.bytes, packet.frames);
}

}  // namespace tastrel
