/*
 * Runs screen-sync capture on a background thread. The loop opens a grabber when first needed and
 * keeps it until the thread ends. About every 16 ms it reads and shrinks the screen, then stores
 * one packed colour per grid cell in atomics that Colour reads from any thread. Start sets the
 * grid size and launches the loop; SetActive decides whether the loop captures or idles.
 */
#include "app/lighting/screen_light.h"

#include "app/lighting/x11_screen_grabber.h"

#include <algorithm>
#include <chrono>

namespace tastrel {
namespace {

std::unique_ptr<ScreenGrabber> OpenDefaultScreen() {
    return X11ScreenGrabber::Open();
}

// The top byte is ignored; 0x00FF8000 gives red 255, green 128, blue 0.
quorvi::ColorRef FromXrgb(std::uint32_t pixel) {
    return quorvi::ColorRef::FromRgb(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                     static_cast<std::uint8_t>(pixel));
}

}  // namespace

ScreenLight::ScreenLight(GrabberFactory factory, Sleeper* sleeper)
    : factory_(factory ? std::move(factory) : GrabberFactory(OpenDefaultScreen)), thread_(sleeper) {}

ScreenLight::~ScreenLight() {
    Stop();
}

void ScreenLight::Start(int columns, int rows) {
    if (columns < 1 || rows < 1) return;
    columns_ = std::min(columns, kKeyMatrixColumns);
    rows_ = std::min(rows, kKeyMatrixRows);
    if (!thread_.IsStarted()) thread_.Start("screen capture", [this] { Run(); });
}

void ScreenLight::Stop() {
    thread_.Stop();
}

quorvi::ColorRef ScreenLight::Colour(int column, int row) const {
    if (column < 0 || column >= kKeyMatrixColumns || row < 0 || row >= kKeyMatrixRows) return quorvi::ColorRef(0);
    return quorvi::ColorRef(colours_[CellIndex(column, row)].load(std::memory_order_relaxed));
}

bool ScreenLight::Capture(ScreenGrabber& grabber) {
    if (!grabber.Grab(screen_)) return false;
    BoxShrink(screen_, cells_);
    // Reads the sizes once, so a concurrent Start cannot change the loop bounds partway through a
    // capture.
    const int columns = columns_;
    const int rows = rows_;
    quorvi::ColorRef last(0);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // In a 20 × 8 grid, rows 6–7 repeat the row-5 colour, and columns 18–19 repeat cell
            // (17, 5).
            if (column < kCellColumns && row < kCellRows) last = FromXrgb(cells_.At(column, row));
            colours_[CellIndex(column, row)].store(last.value, std::memory_order_relaxed);
        }
    }
    return true;
}

void ScreenLight::Run() {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<ScreenGrabber> grabber;
    while (thread_.IsRunning()) {
        if (!active_) {
            thread_.Pause(kIdlePauseMs);
            continue;
        }
        // A factory that returned nullptr is called again after each retry pause.
        if (!grabber) grabber = factory_();
        if (!grabber) {
            thread_.Pause(kRetryMs);
            continue;
        }
        const Clock::time_point started = Clock::now();
        Capture(*grabber);
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        // Pauses only for what remains of the period: a 10 ms capture waits 6 ms, and a 20 ms
        // capture does not wait.
        if (spent < kCapturePeriodMs) thread_.Pause(kCapturePeriodMs - static_cast<int>(spent));
    }
}

}  // namespace tastrel
