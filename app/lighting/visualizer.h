#pragma once
// The music picture for keyboards that take streamed colours: the visualizer captures the sound the
// computer plays, analyses its frequencies about sixty times a second and paints it as a 64 × 256 colour
// picture of bars over a background. The worker samples the finished picture at every key.
//
// Threads: the visualizer's own thread renders frames while active (every 15 ms; otherwise it only
// looks in every 5 s, and the capture rests, with no stream at the sound server, until the next
// frame). The UI thread changes the settings, which the next frame picks up. The worker reads the
// finished picture through ReadPicture. A change of the default output restarts the capture; the
// restart and the draining of captured sound share one lock.

#include "app/core/sleeper.h"
#include "app/lighting/background_thread.h"
#include "app/lighting/colour_schemes.h"
#include "app/lighting/colour_table.h"
#include "app/lighting/loopback_source.h"
#include "app/lighting/frequency_analyser.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace tastrel {

class Visualizer final : private PacketSink {
public:
    static constexpr int kFramePauseMs = 15;
    // Becoming active ends the idle pause at once; it is only long so the thread costs nothing meanwhile.
    static constexpr int kIdlePauseMs = 5000;
    static constexpr int kDefaultBarScheme = 15;
    static constexpr int kDefaultGain = 270;

    // Without a source the default output is captured through PulseAudio; without a sleeper the
    // thread's pauses are real ones that Stop cuts short.
    explicit Visualizer(std::unique_ptr<LoopbackSource> source = nullptr, Sleeper* sleeper = nullptr);
    ~Visualizer();
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    // Once (later calls do nothing): starts the capture, clears the levels and starts the thread,
    // running and not active.
    void Initialise();
    // Ends the thread; for the program's teardown and tests.
    void Stop();
    bool IsRunning() const { return thread_.IsRunning(); }

    // Frames are rendered only while active: while the music mode is shown.
    void SetActive(bool active) {
        active_ = active;
        if (active) thread_.Nudge();
    }
    bool IsActive() const { return active_.load(); }

    // The music layer's settings; each takes effect in the next frame. They are atomic, so a change needs
    // no pause of the thread around it.
    void SetGain(int gain) { gain_ = gain; }
    void SetBarScheme(int scheme) { bar_scheme_ = scheme; }
    void SetBackgroundScheme(int scheme) { background_scheme_ = scheme; }
    void SetBackgroundBrightness(int brightness) { background_brightness_ = brightness; }

    // Starts capturing the current default output afresh (after loading the music layer); while the
    // capture rests, the next frame does.
    void RestartCapture();
    // Whether a capture was tried and none runs (no sound server, no output to capture). A failing
    // capture is tried again about once a second while frames are rendered, and a change of the default
    // output tries it at once.
    bool CaptureFailing() const { return failing_.load(); }
    // Told of every change of CaptureFailing, on whichever thread noticed it; it must only take note.
    void SetCaptureListener(std::function<void(bool failing)> listener);
    // The default output changed: the capture is restarted before the next drain. Safe from any thread,
    // including the sound server's.
    void OnDefaultDeviceChanged() { restart_pending_ = true; }

    // One frame: analyse what was captured since the last frame, fill both schemes, compose the back
    // picture and make it the front one. Called by the thread; tests and benchmarks call it directly.
    void RenderFrame();
    // One turn of the thread's loop: a frame and a 15 ms pause while active, else the capture rests and the
    // thread pauses until made active.
    void Turn();

    // Calls `read` with the finished picture. The picture cannot be exchanged meanwhile, so keep it short.
    template <class Reader>
    void ReadPicture(Reader&& read) const {
        std::lock_guard lock(picture_mutex_);
        read(static_cast<const ColourTable&>(*front_));
    }

    // The displayed levels of the last frame. Only from the rendering thread, or while the thread is not
    // running.
    const FrequencyAnalyser::Levels& DisplayedLevels() const { return analyser_.Displayed(); }

private:
    struct Pictures {
        ColourTable bars;
        ColourTable background;
        ColourTable first;
        ColourTable second;
    };

    void OnPacket(const AudioPacket& packet) override;
    void DrainCapture();
    void RestCapture();
    // Starts the source and notes the outcome; under capture_mutex_.
    void StartCaptureLocked();
    void SetCapturing(bool capturing);

    std::unique_ptr<LoopbackSource> source_;
    BackgroundThread thread_;
    std::atomic<bool> initialised_{false};
    std::atomic<bool> active_{false};

    std::atomic<int> gain_{kDefaultGain};
    std::atomic<int> bar_scheme_{kDefaultBarScheme};
    std::atomic<int> background_scheme_{0};
    std::atomic<int> background_brightness_{100};

    // Frames rendered without a capture before the next try, about a second.
    static constexpr int kRetryFrames = 1000 / kFramePauseMs;

    std::mutex capture_mutex_;
    std::atomic<bool> restart_pending_{false};
    bool capturing_ = false;  // under capture_mutex_
    bool resting_ = false;    // under capture_mutex_
    int frames_without_capture_ = 0;  // under capture_mutex_
    std::atomic<bool> failing_{false};
    std::mutex listener_mutex_;
    std::function<void(bool)> listener_;

    // Rendering state, touched by the rendering thread only.
    FrequencyAnalyser analyser_;
    ColourSchemes schemes_;
    std::unique_ptr<Pictures> pictures_;
    float hue_phase_ = 0.0f;
    ColourTable* back_;

    // The front picture changes hands under this lock, so a reader never sees a half-composed one.
    mutable std::mutex picture_mutex_;
    ColourTable* front_;
};

}  // namespace tastrel
