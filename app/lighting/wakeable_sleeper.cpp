/*
 * Pauses on a condition variable that ends early once Wake sets a lasting flag or Nudge sets a
 * one-shot flag; each setter changes its flag under the mutex, then notifies all waiters.
 */
#include "app/lighting/wakeable_sleeper.h"

#include <chrono>

namespace tastrel {

void WakeableSleeper::SleepMs(int milliseconds) {
    std::unique_lock lock(mutex_);
    woken_changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return woken_ || nudged_; });
    // Cleared however the wait ended, so one nudge ends at most one pause.
    nudged_ = false;
}

void WakeableSleeper::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    woken_changed_.notify_all();
}

void WakeableSleeper::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    woken_changed_.notify_all();
}

void WakeableSleeper::Rearm() {
    std::lock_guard lock(mutex_);
    woken_ = false;
}

}  // namespace tastrel
