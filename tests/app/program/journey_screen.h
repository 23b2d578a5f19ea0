#pragma once
// The user's side of the X server in the journey: finding the program's windows, pointer clicks and key
// taps sent with XTest, and pictures of a window as the server holds it.

#include <string>
#include <vector>

#include "quorviui/base/geometry.h"
#include "quorviui/render/surface.h"

typedef struct _XDisplay Display;

namespace tastrel::testing {

class JourneyScreen {
public:
    using WindowId = unsigned long;

    JourneyScreen();
    ~JourneyScreen();
    JourneyScreen(const JourneyScreen&) = delete;
    JourneyScreen& operator=(const JourneyScreen&) = delete;

    bool IsOpen() const { return display_ != nullptr; }

    // Top-level windows with that title, shown or not.
    std::vector<WindowId> WindowsTitled(const std::string& title);
    // The one mapped window with that title, or 0.
    WindowId MappedWindowTitled(const std::string& title);
    bool IsMapped(WindowId window);
    // Where the window's client area starts on the screen.
    quorvi::CPoint ClientOrigin(WindowId window);

    // A click at a point of the screen, as a mouse does it: move there, press, release. Button 1 is the
    // left one, 3 the right one.
    void ClickAt(quorvi::CPoint screen_point, unsigned int button = 1);
    void MoveTo(quorvi::CPoint screen_point);
    // Turns the wheel at a point by `steps` notches, towards the user for negative steps.
    void Wheel(quorvi::CPoint screen_point, int steps);
    // Gives the window the keyboard's input focus, as a window manager does when the user clicks it.
    void Focus(WindowId window);
    WindowId FocusedWindow();
    // A tap of a key by X keysym name ("Return", "1"), with the modifiers (keysym names) held around it.
    void Tap(const std::string& keysym, const std::vector<std::string>& modifiers = {});

    // The screen where the window is, as the user sees it (an empty surface when the window is not shown).
    quorvi::Surface Picture(WindowId window);

private:
    ::Display* display_;
};

// True when both pictures have the same size and pixels.
bool SamePicture(const quorvi::Surface& a, const quorvi::Surface& b);
// True when both pictures have the same size and the same pixels in `area`.
bool SameArea(const quorvi::Surface& a, const quorvi::Surface& b, quorvi::CRect area);
// False for a picture of one colour only: a window mapped but not painted yet.
bool IsPainted(const quorvi::Surface& picture);

}  // namespace tastrel::testing
