#pragma once
// Waiting for something another thread or program brings about, without a fixed sleep: the condition is
// checked every few milliseconds until it holds or the limit passed. `between` runs before each pause, for
// a test that must keep delivering its window's messages meanwhile.

#include <chrono>
#include <thread>

namespace tastrel::testing {

struct NothingBetween {
    void operator()() const {}
};

// True as soon as the condition holds; false when it still does not after `limit`.
template <class Condition, class Between = NothingBetween>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10), Between between = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        between();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace tastrel::testing
