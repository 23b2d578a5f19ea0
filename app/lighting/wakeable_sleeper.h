#pragma once
// The real pause of the lighting threads, cut short when their owner stops them: a thread that sleeps
// half a second between turns must not hold up the program's exit by that long.

#include "app/core/sleeper.h"

#include <condition_variable>
#include <mutex>

namespace tastrel {

class WakeableSleeper final : public Sleeper {
public:
    void SleepMs(int milliseconds) override;
    // Ends the current pause and makes every later one return at once, until Rearm.
    void Wake();
    void Rearm();
    // Ends the current pause, or the next one when none is under way; only that one.
    void Nudge();

private:
    std::mutex mutex_;
    std::condition_variable woken_changed_;
    bool woken_ = false;
    bool nudged_ = false;
};

}  // namespace tastrel
