/*
 * Gives X11 tests a mapped application window with chosen class, title, pid and icon properties.
 * It also provides a window manager that only publishes the active window and client list on the
 * root window, plus XTest input helpers. TestAppWindow and TestWindowManager each keep a display
 * connection for their lifetime. ClickAt, TapEscape and IsInputGrabbed open one just for the call
 * through WithDisplay. Property writes are followed by XSync, so other connections can see them
 * once a call returns.
 */
#include "tests/app/platform/test_desktop.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tastrel::testing {
namespace {

// Replaces the root property with a format-32 XA_WINDOW list. Xlib takes format-32 data as an
// array of long, hence the unsigned long elements.
void SetWindowList(Display* display, Window target, const char* property, const std::vector<unsigned long>& windows) {
    XChangeProperty(display, target, XInternAtom(display, property, False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(windows.data()), static_cast<int>(windows.size()));
}

// Runs `use` on a connection of its own that lives only for it.
template <class Use>
void WithDisplay(Use use) {
    Display* display = XOpenDisplay(nullptr);
    // ASSERT_NE returns only from this helper, so use is skipped without a display while the test
    // records a fatal failure.
    ASSERT_NE(display, nullptr);
    use(display);
    // Syncing before closing makes the server handle the requests, such as faked input, before the
    // helper returns.
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace

TestAppWindow::TestAppWindow(const TestWindowTraits& traits) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        ADD_FAILURE() << "no display";
        return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), traits.x, traits.y, kSide, kSide, 0, 0, 0);
    // XClassHint's fields are non-const char*; the strings come from traits and live for the call.
    XClassHint hint{const_cast<char*>(traits.instance.c_str()), const_cast<char*>(traits.class_name.c_str())};
    XSetClassHint(display_, window_, &hint);
    SetTitle(traits.title);
    // A pid of 0 or less leaves the window without _NET_WM_PID.
    if (traits.pid > 0) {
        const unsigned long pid = static_cast<unsigned long>(traits.pid);
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    if (!traits.icon.empty()) {
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(traits.icon.data()),
                        static_cast<int>(traits.icon.size()));
    }
    // Structure events are selected before mapping, so the MapNotify cannot be missed. The loop
    // below drops other structure events until the window is mapped.
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapRaised(display_, window_);
    XEvent event;
    do {
        XWindowEvent(display_, window_, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

TestAppWindow::~TestAppWindow() {
    // A failed open left display_ null and no window to destroy.
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void TestAppWindow::SetTitle(const std::string& title) {
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Synced so a watcher on another connection sees the new title once SetTitle returns.
    XSync(display_, False);
}

TestWindowManager::TestWindowManager() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) ADD_FAILURE() << "no display";
}

TestWindowManager::~TestWindowManager() {
    if (display_ == nullptr) return;
    const Window root = DefaultRootWindow(display_);
    // Removing both root properties keeps one test's window-manager state out of the next.
    XDeleteProperty(display_, root, XInternAtom(display_, "_NET_ACTIVE_WINDOW", False));
    XDeleteProperty(display_, root, XInternAtom(display_, "_NET_CLIENT_LIST", False));
    XCloseDisplay(display_);
}

void TestWindowManager::Activate(unsigned long window) {
    // active_ is kept so ActivateAgain can write the same value again. Any property change gives
    // watchers a new PropertyNotify, even with an unchanged value.
    active_ = window;
    SetWindowList(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", {window});
    XSync(display_, False);
}

void TestWindowManager::ActivateAgain() { Activate(active_); }

void TestWindowManager::ListClients(const std::vector<unsigned long>& windows) {
    SetWindowList(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", windows);
    XSync(display_, False);
}

void ClickAt(int x, int y, unsigned button) {
    WithDisplay([&](Display* display) {
        // Screen -1 means the current screen. The pointer moves first, so the press and release
        // land at (x, y).
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    });
}

void TapEscape() {
    WithDisplay([](Display* display) {
        // Uses the key code the current keyboard mapping gives Escape.
        const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
        XTestFakeKeyEvent(display, escape, True, CurrentTime);
        XTestFakeKeyEvent(display, escape, False, CurrentTime);
    });
}

bool IsInputGrabbed() {
    bool grabbed = false;
    WithDisplay([&](Display* display) {
        const Window root = DefaultRootWindow(display);
        // A fresh connection tries to grab both devices. Getting AlreadyGrabbed for both means
        // some other client holds a grab on each.
        const int pointer =
            XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        grabbed = pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
        // A grab this probe wins is released at once, so probing leaves no grab behind.
        if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
        if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    });
    return grabbed;
}

}  // namespace tastrel::testing
