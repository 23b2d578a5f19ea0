#pragma once
// Driving dialogs that run their own modal loop: an action scheduled to run inside the next loop, the
// dialog found by its title, and a watchdog that ends a loop the code under test failed to end.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "quorviui/os/input_injection.h"
#include "quorviui/os/window_system.h"

namespace tastrel::testing {

// The first window with that title, or 0.
inline quorvi::HWND FindWindowTitled(const std::string& title) {
    quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
    for (quorvi::HWND hwnd : ws.GetWindows()) {
        if (ws.GetWindowText(hwnd) == title) return hwnd;
    }
    return 0;
}

// Runs `action` once on the UI thread, from inside a message loop, as soon as a window with that title
// exists (a modal dialog that is about to run its loop, say).
inline void WhenWindowShows(const std::string& title, std::function<void(quorvi::HWND)> action) {
    quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
    auto id = std::make_shared<quorvi::UINT>(0);
    *id = ws.AddTickTimer(1, [id, title, action = std::move(action)](quorvi::UINT) {
        const quorvi::HWND hwnd = FindWindowTitled(title);
        if (hwnd == 0) return;
        quorvi::WindowSystem::Instance().RemoveTickTimer(*id);
        action(hwnd);
    });
}

// Moves to, presses and releases the left button at a client point of the window.
inline void ClickIn(quorvi::HWND hwnd, quorvi::CPoint point) {
    quorvi::input::MouseMove(hwnd, point);
    quorvi::input::MouseButtonEvent(hwnd, quorvi::MouseButton::Left, true, point);
    quorvi::input::MouseButtonEvent(hwnd, quorvi::MouseButton::Left, false, point);
}

// After `limit` of real time, asks every window titled `title` to close, so a modal loop that nothing
// else ends does not hang the test. Fired tells whether it had to.
class ModalWatchdog {
public:
    explicit ModalWatchdog(std::string title, std::chrono::milliseconds limit = std::chrono::seconds(5))
        : thread_([this, title = std::move(title), limit] {
              std::unique_lock lock(mutex_);
              if (done_cv_.wait_for(lock, limit, [this] { return done_; })) return;
              fired_ = true;
              quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
              for (quorvi::HWND hwnd : ws.GetWindows()) {
                  if (ws.GetWindowText(hwnd) == title) ws.PostMessage(hwnd, quorvi::WM_CLOSE, 0, 0);
              }
          }) {}
    ~ModalWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    bool Fired() {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

}  // namespace tastrel::testing
