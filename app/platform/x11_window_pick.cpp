#include "app/platform/x11_window_pick.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <pthread.h>

#include "app/platform/x11_window_properties.h"

namespace tastrel {
namespace {

constexpr int kGrabAttempts = 50;
constexpr int kGrabRetryMs = 20;

}  // namespace

std::unique_ptr<X11WindowPick> X11WindowPick::Start(DoneHandler on_done) {
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return nullptr;
    return std::unique_ptr<X11WindowPick>(new X11WindowPick(std::move(connection), std::move(on_done)));
}

X11WindowPick::X11WindowPick(std::unique_ptr<X11Connection> connection, DoneHandler on_done)
    : connection_(std::move(connection)), on_done_(std::move(on_done)) {
    cursor_ = XCreateFontCursor(connection_->Get(), XC_crosshair);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

X11WindowPick::~X11WindowPick() {
    thread_.request_stop();
    connection_->Wake();
    thread_.join();
    Display* display = connection_->Get();
    // Closing the connection would let go of the grabs too; this says so before anything else runs.
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XFreeCursor(display, cursor_);
}

void X11WindowPick::Run(std::stop_token stop) {
    pthread_setname_np(pthread_self(), "window pick");
    Display* display = connection_->Get();
    const Window root = connection_->Root();
    // The menu that started the pick may still hold the pointer while it closes; another program's
    // grab is given a moment too.
    int grabbed = GrabNotViewable;
    for (int attempt = 0; attempt < kGrabAttempts && !stop.stop_requested(); ++attempt) {
        grabbed = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                               GrabModeAsync, None, cursor_, CurrentTime);
        if (grabbed == GrabSuccess) break;
        connection_->WaitForEventsOrWake(kGrabRetryMs);
    }
    if (grabbed != GrabSuccess) {
        if (on_done_ && !stop.stop_requested()) on_done_(std::nullopt);
        return;
    }
    // Escape needs the keyboard; without it (another program holds it) the pick still works and a
    // click of another button gives up.
    XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display);
    std::optional<std::optional<WindowApplication>> outcome;
    while (!outcome && !stop.stop_requested()) {
        connection_->WaitForEventsOrWake(-1);
        outcome = TakeEvents();
    }
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
    if (outcome && on_done_) on_done_(std::move(*outcome));
}

std::optional<std::optional<WindowApplication>> X11WindowPick::TakeEvents() {
    Display* display = connection_->Get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) {
            return std::optional<WindowApplication>();
        }
        if (event.type == ButtonPress) {
            if (event.xbutton.button != Button1) return std::optional<WindowApplication>();
            // The child of the root under the pointer: a window manager's frame, or the window itself.
            pressed_window_ = event.xbutton.subwindow;
            pressed_ = true;
        } else if (event.type == ButtonRelease && pressed_ && event.xbutton.button == Button1) {
            // The release ends the pick, so it does not reach the window under the pointer either.
            const X11WindowProperties properties(display);
            return std::optional<WindowApplication>(
                properties.ApplicationOf(properties.ClientWindowIn(pressed_window_)));
        }
    }
    return std::nullopt;
}

}  // namespace tastrel
