#pragma once
// Pauses go through a Sleeper so protocol and playback code can be tested for its pacing without
// waiting for it. Production code uses RealSleeper; tests hand in one that only notes the pauses.

#include <chrono>
#include <thread>

namespace tastrel {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(int milliseconds) = 0;
};

class RealSleeper final : public Sleeper {
public:
    void SleepMs(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    static RealSleeper& Instance() {
        static RealSleeper sleeper;
        return sleeper;
    }
};

}  // namespace tastrel
