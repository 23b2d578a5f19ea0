/*
 * Moves each frame the worker builds into a locked slot for the UI thread to take, so a frame not
 * yet taken is replaced by the next one.
 */
#include "app/window/live_colour_relay.h"

namespace tastrel {

void LiveColourRelay::SetKeyColor(int key_code, quorvi::ColorRef colour) { building_.push_back({key_code, colour}); }

void LiveColourRelay::Repaint() {
    bool ask = false;
    {
        std::lock_guard lock(mutex_);
        ready_ = std::move(building_);
        // Only the first Repaint since the last Take asks the UI thread; later ones just replace
        // the waiting frame.
        ask = !std::exchange(asked_, true);
    }
    building_.clear();
    if (ask && ask_ui_) ask_ui_();
}

std::optional<LiveColourFrame> LiveColourRelay::Take() {
    std::lock_guard lock(mutex_);
    asked_ = false;
    return std::exchange(ready_, std::nullopt);
}

}  // namespace tastrel
