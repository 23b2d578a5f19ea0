#pragma once
// Pauses go through a Sleeper so protocol and playback code can be tested for its pacing without
// waiting for it. Production code uses RealSleeper; tests hand in a RecordingSleeper.

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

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

// Returns at once and remembers every pause asked for, in order.
class RecordingSleeper final : public Sleeper {
public:
    void SleepMs(int milliseconds) override {
        std::lock_guard lock(mutex_);
        pauses_.push_back(milliseconds);
    }
    std::vector<int> Pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    int TotalMs() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (int p : pauses_) total += p;
        return total;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        pauses_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> pauses_;
};

}  // namespace tastrel
