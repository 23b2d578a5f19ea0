#pragma once
// Follows the application in front of the desktop. The window manager names the active window in
// the root window's _NET_ACTIVE_WINDOW; the watcher listens for changes of that property on a
// connection and a thread of its own, which sleep in poll until the server sends something: no
// polling, no work while the focus stays put. It reports changes of application only: another
// window of the same program, or a new title, is no change.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "app/platform/window_application.h"
#include "app/platform/x11_connection.h"
#include "app/platform/x11_window_properties.h"

namespace tastrel {

class X11ActiveWindowWatcher {
public:
    // Runs on the watcher's thread: once at the start with the application then in front (IsNone()
    // when no window is, or no window manager says which), then once per change of application.
    using ChangeHandler = std::function<void(const WindowApplication&)>;

    // Watches the display of $DISPLAY; nullptr when there is none.
    static std::unique_ptr<X11ActiveWindowWatcher> Start(ChangeHandler on_change);
    ~X11ActiveWindowWatcher();
    X11ActiveWindowWatcher(const X11ActiveWindowWatcher&) = delete;
    X11ActiveWindowWatcher& operator=(const X11ActiveWindowWatcher&) = delete;

    // The application in front as last seen, with the window and title it had when it came there.
    // Safe from any thread.
    WindowApplication Current() const;

private:
    X11ActiveWindowWatcher(std::unique_ptr<X11Connection> connection, ChangeHandler on_change);

    // On the watcher's thread.
    void Run(std::stop_token stop);
    bool TakeActiveWindowChanges();
    void ReadActiveWindow(bool report_always);

    std::unique_ptr<X11Connection> connection_;
    X11WindowProperties properties_;
    ChangeHandler on_change_;
    mutable std::mutex mutex_;
    WindowApplication current_;
    // Last, so the thread ends before anything it uses goes.
    std::jthread thread_;
};

}  // namespace tastrel
