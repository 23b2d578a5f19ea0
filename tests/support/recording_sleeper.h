#pragma once
// A sleeper for tests of pacing: it returns at once and notes every pause asked for.

#include <mutex>
#include <vector>

#include "app/core/sleeper.h"

namespace tastrel {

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
