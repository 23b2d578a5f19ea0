#pragma once
// Screen-sync lighting: each key takes the colour of the part of the screen at the same place in the key
// grid. A background thread shrinks the screen to 480 × 270 and then to 18 × 6, one pixel per grid cell,
// and keeps one colour per cell for the worker's live lighting step.
//
// Threads: the capture thread writes the colours while the worker reads them. Each colour is a single
// atomic 32-bit value, so a reader may see a capture half written but never a torn colour.

#include "app/core/keyboard_layout.h"
#include "app/core/sleeper.h"
#include "app/lighting/background_thread.h"
#include "app/lighting/pixel_image.h"
#include "app/lighting/screen_grabber.h"
#include "quorviui/base/colour.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tastrel {

class ScreenLight {
public:
    static constexpr int kCaptureWidth = 480;
    static constexpr int kCaptureHeight = 270;
    static constexpr int kCellColumns = 18;
    static constexpr int kCellRows = 6;
    // Becoming active ends the idle pause at once; it is only long so the thread costs nothing meanwhile.
    static constexpr int kIdlePauseMs = 5000;
    // A screen that cannot be read is tried again this often.
    static constexpr int kRetryMs = 1000;
    // The worker streams a frame every 16 ms or so; capturing more often only burns processor time.
    static constexpr int kCapturePeriodMs = 16;

    // Called on the capture thread, which keeps the grabber; nullptr means no screen to read (tried again
    // a second later).
    using GrabberFactory = std::function<std::unique_ptr<ScreenGrabber>()>;

    // Without a factory the X server of $DISPLAY is read; without a sleeper pauses are real ones that
    // Stop cuts short.
    explicit ScreenLight(GrabberFactory factory = nullptr, Sleeper* sleeper = nullptr);
    ~ScreenLight();
    ScreenLight(const ScreenLight&) = delete;
    ScreenLight& operator=(const ScreenLight&) = delete;

    // When a profile is applied: takes the grid size (held to 32 × 8) when it has at least one row and
    // one column, and starts the capture thread unless it runs. A running thread takes the new size at
    // its next capture.
    void Start(int columns, int rows);
    // Ends the thread; for the program's teardown and tests.
    void Stop();

    // Captures run only while active: while the screen mode is shown.
    void SetActive(bool active) {
        active_ = active;
        if (active) thread_.Nudge();
    }
    bool IsActive() const { return active_.load(); }

    // The colour of grid cell (column, row); black outside the 32 × 8 grid.
    quorvi::ColorRef Colour(int column, int row) const;

    // One capture: screen to 480 × 270 to 18 × 6, then every cell of the grid, column by column. Cells past
    // column 17 or row 5 repeat the last colour read in this capture. False, leaving the colours as they
    // were, when the screen could not be read. Called by the thread; tests call it directly.
    bool Capture(ScreenGrabber& grabber);

private:
    void Run();
    static std::size_t CellIndex(int column, int row) {
        return static_cast<std::size_t>(column) * kKeyMatrixRows + static_cast<std::size_t>(row);
    }

    GrabberFactory factory_;
    BackgroundThread thread_;
    std::atomic<bool> active_{false};
    std::atomic<int> columns_{0};
    std::atomic<int> rows_{0};
    std::array<std::atomic<std::uint32_t>, kKeyMatrixColumns * kKeyMatrixRows> colours_{};

    // Capture thread only.
    PixelImage screen_{kCaptureWidth, kCaptureHeight};
    PixelImage cells_{kCellColumns, kCellRows};
};

}  // namespace tastrel
