#pragma once
// The time source of the message loop. Timers, hover delays and the paint cap are deadlines on this
// clock; tests replace it with a ManualClock and step through time without waiting for it.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quorvi {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() const = 0;
    // A manual clock never makes the loop sleep for its deadlines: the owner moves time on.
    virtual bool IsManual() const { return false; }
    // Moves a manual clock forward to `ms` (never back); a real clock ignores it.
    virtual void AdvanceTo(std::uint64_t) {}
};

class SteadyClock final : public Clock {
public:
    std::uint64_t NowMs() const override {
        return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
    }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t start_ms = 1000) : now_(start_ms) {}
    std::uint64_t NowMs() const override { return now_.load(); }
    bool IsManual() const override { return true; }
    void AdvanceTo(std::uint64_t ms) override {
        std::uint64_t now = now_.load();
        while (now < ms) {
            if (now_.compare_exchange_weak(now, ms)) {
                ++advances_;
                return;
            }
        }
    }
    void Set(std::uint64_t ms) { now_.store(ms); }
    void Advance(std::uint64_t ms) { now_.fetch_add(ms); }
    // How many times the loop moved the clock on to a deadline or to the end of its wait: the
    // times a loop on a real clock would have woken by itself.
    std::uint64_t AdvanceCount() const { return advances_.load(); }

private:
    std::atomic<std::uint64_t> now_;
    std::atomic<std::uint64_t> advances_{0};
};

}  // namespace quorvi
