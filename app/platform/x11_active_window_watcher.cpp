#include "app/platform/x11_active_window_watcher.h"

#include <X11/Xlib.h>
#include <pthread.h>

namespace tastrel {

std::unique_ptr<X11ActiveWindowWatcher> X11ActiveWindowWatcher::Start(ChangeHandler on_change) {
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return nullptr;
    return std::unique_ptr<X11ActiveWindowWatcher>(
        new X11ActiveWindowWatcher(std::move(connection), std::move(on_change)));
}

X11ActiveWindowWatcher::X11ActiveWindowWatcher(std::unique_ptr<X11Connection> connection, ChangeHandler on_change)
    : connection_(std::move(connection)), properties_(connection_->Get()), on_change_(std::move(on_change)) {
    // Listening starts before the first read, so a change in between is not missed. Other clients'
    // interest in the root window is their own: each connection has its own event mask.
    XSelectInput(connection_->Get(), connection_->Root(), PropertyChangeMask);
    XFlush(connection_->Get());
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

X11ActiveWindowWatcher::~X11ActiveWindowWatcher() {
    thread_.request_stop();
    connection_->Wake();
    thread_.join();
}

WindowApplication X11ActiveWindowWatcher::Current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void X11ActiveWindowWatcher::Run(std::stop_token stop) {
    // Names show in top and in debuggers; the kernel keeps 15 characters.
    pthread_setname_np(pthread_self(), "active window");
    ReadActiveWindow(true);
    while (!stop.stop_requested()) {
        connection_->WaitForEventsOrWake(-1);
        if (TakeActiveWindowChanges()) ReadActiveWindow(false);
    }
}

bool X11ActiveWindowWatcher::TakeActiveWindowChanges() {
    Display* display = connection_->Get();
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The root window has many properties; only one of them moves the focus.
        changed = changed || (event.type == PropertyNotify && event.xproperty.atom == properties_.ActiveWindowAtom());
    }
    return changed;
}

void X11ActiveWindowWatcher::ReadActiveWindow(bool report_always) {
    const unsigned long window = properties_.ActiveWindow();
    {
        std::lock_guard lock(mutex_);
        // The window manager sets the property again for the same window (a click into it, a
        // desktop switch and back); nothing changed.
        if (!report_always && window == current_.window) return;
    }
    WindowApplication application = properties_.ApplicationOf(window);
    bool changed = report_always;
    {
        std::lock_guard lock(mutex_);
        changed = changed || !application.IsSameApplication(current_);
        current_ = application;
    }
    if (changed && on_change_) on_change_(application);
}

}  // namespace tastrel
