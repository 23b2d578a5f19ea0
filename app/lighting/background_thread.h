#pragma once
// The thread of a lighting engine: a loop its owner writes, a running flag the loop checks, and pauses
// that Stop cuts short so stopping never waits out a long sleep.

#include "app/core/sleeper.h"
#include "app/lighting/wakeable_sleeper.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tastrel {

class BackgroundThread {
public:
    // Without a sleeper the pauses are real; a test's sleeper is used as it is.
    explicit BackgroundThread(Sleeper* sleeper = nullptr);
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Sets running and runs `body` on a new thread named `name` (at most 15 characters show). False,
    // doing nothing, while a thread is already there.
    bool Start(std::string name, std::function<void()> body);
    // Clears running, ends the current pause and waits for the body to return.
    void Stop();
    bool IsRunning() const { return running_.load(); }
    bool IsStarted() const { return thread_.joinable(); }

    // The loop's pauses go through here.
    void Pause(int milliseconds) { sleeper_->SleepMs(milliseconds); }
    // Ends the current pause (or the next) early, so a loop that rests long still answers at once. A
    // test's sleeper does not pause and is left alone.
    void Nudge() { own_sleeper_.Nudge(); }

private:
    WakeableSleeper own_sleeper_;
    Sleeper* sleeper_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace tastrel
