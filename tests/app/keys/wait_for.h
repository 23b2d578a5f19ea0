#pragma once
// Waiting for something another thread (or program) does, without a fixed sleep.

#include <chrono>
#include <functional>
#include <thread>

namespace tastrel::testing {

// Polls until done() holds, for up to three seconds; returns whether it did.
inline bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tastrel::testing
