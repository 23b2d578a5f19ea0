/*
 * Acts on an X display as a user would: it finds top-level windows by title, fakes pointer, wheel
 * and key input through XTest, moves the input focus, and copies a window's area of the screen
 * into a Surface. One connection, opened in the constructor, serves every call, and callers check
 * IsOpen before using it. Each input method ends with XSync, so the server has handled the events
 * before the caller looks at the result. The free functions compare pictures pixel by pixel.
 */
#include "tests/app/program/journey_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>

namespace tastrel::testing {

JourneyScreen::JourneyScreen() : display_(XOpenDisplay(nullptr)) {
    // Windows come and go while the program works; asking about one that just went is no error here.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

JourneyScreen::~JourneyScreen() {
    if (display_) XCloseDisplay(display_);
}

std::vector<JourneyScreen::WindowId> JourneyScreen::WindowsTitled(const std::string& title) {
    std::vector<WindowId> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are searched.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        // XFetchName gives a name only when the window has one set; each name is freed here.
        if (XFetchName(display_, children[i], &name) && name) {
            if (title == name) found.push_back(children[i]);
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

JourneyScreen::WindowId JourneyScreen::MappedWindowTitled(const std::string& title) {
    for (WindowId window : WindowsTitled(title)) {
        // XQueryTree lists children bottom-most first, so this is the lowest viewable match in
        // stacking order.
        if (IsMapped(window)) return window;
    }
    return 0;
}

bool JourneyScreen::IsMapped(WindowId window) {
    XWindowAttributes attributes{};
    // IsViewable needs the window and all its ancestors mapped; a window that has gone fails the
    // query and yields false.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

quorvi::CPoint JourneyScreen::ClientOrigin(WindowId window) {
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's (0, 0) into root coordinates gives its top-left corner on the
    // screen.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

void JourneyScreen::ClickAt(quorvi::CPoint screen_point, unsigned int button) {
    // Screen -1 means the screen the pointer is on; CurrentTime sends each event without delay.
    XTestFakeMotionEvent(display_, -1, screen_point.x, screen_point.y, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void JourneyScreen::MoveTo(quorvi::CPoint screen_point) {
    XTestFakeMotionEvent(display_, -1, screen_point.x, screen_point.y, CurrentTime);
    XSync(display_, False);
}

void JourneyScreen::Wheel(quorvi::CPoint screen_point, int steps) {
    // X reports the wheel as buttons 4 (away from the user) and 5 (towards the user).
    const unsigned int button = steps > 0 ? 4 : 5;
    XTestFakeMotionEvent(display_, -1, screen_point.x, screen_point.y, CurrentTime);
    for (int i = 0; i < std::abs(steps); ++i) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    XSync(display_, False);
}

void JourneyScreen::Focus(WindowId window) {
    // If the window stops being viewable, the focus reverts to the root under the pointer.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

JourneyScreen::WindowId JourneyScreen::FocusedWindow() {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    return focused;
}

void JourneyScreen::Tap(const std::string& keysym, const std::vector<std::string>& modifiers) {
    auto send = [&](const std::string& name, bool pressed) {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
        // An unknown keysym name gives keycode 0 and that key is skipped without notice.
        if (code != 0) XTestFakeKeyEvent(display_, code, pressed, CurrentTime);
    };
    for (const std::string& modifier : modifiers) send(modifier, true);
    send(keysym, true);
    send(keysym, false);
    // Modifiers are released in reverse order: {"Control_L", "Shift_L"} presses Control then
    // Shift, and releases Shift then Control.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) send(*it, false);
    XSync(display_, False);
}

quorvi::Surface JourneyScreen::Picture(WindowId window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return {};
    // Taken from the screen, as the user sees it: menus, lists and dialogs over the window included.
    const quorvi::CPoint origin = ClientOrigin(window);
    // Reads from the root window, so anything overlapping the window is in the picture; an area
    // reaching past the screen makes XGetImage fail and an empty surface is returned.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), origin.x, origin.y, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    quorvi::Surface picture({attributes.width, attributes.height});
    // Stride is in bytes and may exceed width times 4, so rows are indexed by pixels per stride.
    const int row_pixels = picture.Stride() / 4;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            // The screen has no alpha: every pixel shown is opaque.
            picture.Pixels()[y * row_pixels + x] = 0xFF000000u | std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFFu);
        }
    }
    picture.MarkDirty();
    XDestroyImage(image);
    return picture;
}

bool SamePicture(const quorvi::Surface& a, const quorvi::Surface& b) {
    // Stride must match too, because memcmp also covers the padding at the end of each row; two
    // invalid surfaces of equal size count as the same.
    if (a.Size() != b.Size() || a.Stride() != b.Stride()) return false;
    if (!a.IsValid()) return !b.IsValid();
    return std::memcmp(a.Pixels(), b.Pixels(), std::size_t(a.Stride()) * std::size_t(a.Height())) == 0;
}

bool SameArea(const quorvi::Surface& a, const quorvi::Surface& b, quorvi::CRect area) {
    if (a.Size() != b.Size()) return false;
    // The area is clipped to the picture; when nothing is left, the loops do not run and the
    // result is true.
    area = area.Intersect(quorvi::CRect(0, 0, a.Width(), a.Height()));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.RawPixel(x, y) != b.RawPixel(x, y)) return false;
    return true;
}

bool IsPainted(const quorvi::Surface& picture) {
    // An invalid or zero-width picture, and one of a single pixel, all count as unpainted.
    if (!picture.IsValid() || picture.Width() == 0) return false;
    const std::uint32_t first = picture.RawPixel(0, 0);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.RawPixel(x, y) != first) return true;
    return false;
}

}  // namespace tastrel::testing
