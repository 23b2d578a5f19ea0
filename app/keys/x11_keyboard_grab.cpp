#include "app/keys/x11_keyboard_grab.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <system_error>

#include "app/keys/input_codes.h"

namespace tastrel {
namespace {

constexpr int kGrabAttempts = 100;
constexpr int kGrabRetryPauseMs = 10;

}  // namespace

X11KeyboardGrab::X11KeyboardGrab(Sleeper& sleeper) : sleeper_(sleeper) {}

X11KeyboardGrab::~X11KeyboardGrab() { Stop(); }

bool X11KeyboardGrab::Start(Listener listener) {
    Stop();
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return false;
    Display* display = connection->Get();
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    int result = AlreadyGrabbed;
    for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
        result = XGrabKeyboard(display, connection->Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess || (result != AlreadyGrabbed && result != GrabFrozen)) break;
        sleeper_.SleepMs(kGrabRetryPauseMs);
    }
    if (result != GrabSuccess) return false;
    listener_ = std::move(listener);
    connection_ = std::move(connection);
    try {
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
        // Closing the connection gives the keyboard back.
        connection_.reset();
        listener_ = nullptr;
        return false;
    }
    return true;
}

void X11KeyboardGrab::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    thread_ = std::jthread();
    XUngrabKeyboard(connection_->Get(), CurrentTime);
    connection_.reset();
    listener_ = nullptr;
}

void X11KeyboardGrab::Run(std::stop_token stop) {
    std::stop_callback wake_on_stop(stop, [this] { connection_->Wake(); });
    Display* display = connection_->Get();
    while (!stop.stop_requested()) {
        connection_->WaitForEventsOrWake(-1);
        while (!stop.stop_requested() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != KeyPress && event.type != KeyRelease) continue;
            const KeyboardHookEvent key =
                HookEventForKey(static_cast<int>(event.xkey.keycode) - kXKeycodeOffset, event.type == KeyRelease,
                                (event.xkey.state & Mod1Mask) != 0, static_cast<std::uint32_t>(event.xkey.time));
            if (key.virtual_key != 0) listener_(key);
        }
    }
}

}  // namespace tastrel
