// A protocol error on a connection that traps nothing of its own is reported and survived: the focus
// given to a window another client has just unmapped must not end the program.

#include "app/program/x11_errors.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's headers use as names.
#include <X11/Xlib.h>

#include <string>

namespace tastrel {
namespace {

TEST(X11Errors, ARefusedFocusIsReportedAndTheProgramGoesOn) {
    ReportX11ProtocolErrors();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "the tests run on an X display";
    const Window unmapped = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    testing::internal::CaptureStderr();
    XSetInputFocus(display, unmapped, RevertToNone, CurrentTime);
    XSync(display, False);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("refused request 42.0"), std::string::npos) << reported;
    EXPECT_NE(reported.find("BadMatch"), std::string::npos) << reported;
    // The connection still works.
    XWindowAttributes attributes{};
    EXPECT_NE(XGetWindowAttributes(display, unmapped, &attributes), 0);
    XDestroyWindow(display, unmapped);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace tastrel
