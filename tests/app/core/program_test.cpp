// Runs the real program on the test display: one copy at a time, the second start showing the first
// copy's window, and closing the window ending the program cleanly.

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's headers use as names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "tests/app/core/program_process.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/support/wait_until.h"

namespace tastrel {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;
using testing::ProgramProcess;
using testing::WaitUntil;

// A connection to the test display that finds top-level windows by title.
class TestDisplay {
public:
    TestDisplay() : display_(XOpenDisplay(nullptr)) {
        // Windows come and go while the program starts; asking about one that just went is no error here.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    }
    ~TestDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    bool Open() const { return display_ != nullptr; }

    std::vector<Window> WindowsTitled(const std::string& title) {
        std::vector<Window> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name) {
                if (title == name) found.push_back(children[i]);
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }
    bool IsMapped(Window w) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
    }
    XWindowAttributes Attributes(Window w) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, w, &attributes);
        return attributes;
    }
    void Unmap(Window w) {
        XUnmapWindow(display_, w);
        XFlush(display_);
    }
    // What a window manager sends when the user clicks the close button.
    void RequestClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &event);
        XFlush(display_);
    }

private:
    ::Display* display_;
};

TEST(Program, OneCopyShowsItsWindowAndClosesCleanly) {
    TestDisplay display;
    ASSERT_TRUE(display.Open()) << "needs the test display (scripts/with-test-env)";
    ScratchFolder home;
    ProgramProcess first(home);
    ASSERT_TRUE(first.Started());
    std::vector<Window> windows;
    // SDL may replace its first window while it sets up; wait for the one that is shown.
    ASSERT_TRUE(WaitUntil([&] {
        windows = display.WindowsTitled("Tastrel");
        return windows.size() == 1 && display.IsMapped(windows[0]);
    })) << "the window is titled with the product name";
    const XWindowAttributes attributes = display.Attributes(windows[0]);
    EXPECT_EQ(attributes.width, 1280);
    EXPECT_EQ(attributes.height, 720);
    EXPECT_EQ(attributes.x, (1920 - 1280) / 2) << "centred on the screen";

    // Start-up prepared the user's folders and stored the automatic language choice.
    EXPECT_TRUE(std::filesystem::is_directory(home.File("data/Tastrel Files/db")));
    EXPECT_NE(home.Read("config/Tastrel/settings.ini").find("LCID=1033"), std::string::npos);

    // A second start brings the hidden window back and ends at once with 0.
    display.Unmap(windows[0]);
    ASSERT_TRUE(WaitUntil([&] { return !display.IsMapped(windows[0]); }));
    ProgramProcess second(home);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([&] { return display.IsMapped(windows[0]); })) << "the first copy shows its window again";
    EXPECT_EQ(display.WindowsTitled("Tastrel").size(), 1u) << "the second copy opened no window";

    display.RequestClose(windows[0]);
    EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(Program, RefusesUnknownOptions) {
    ScratchFolder home;
    ProgramProcess help(home, {"--help"});
    EXPECT_EQ(help.WaitForExit(), 0);
    ProgramProcess unknown(home, {"--frobnicate"});
    EXPECT_EQ(unknown.WaitForExit(), 2);
    ProgramProcess state_of_nothing(home, {"--emulator-state", home.File("state.json")});
    EXPECT_EQ(state_of_nothing.WaitForExit(), 2) << "there is no emulated keyboard to describe";
    ProgramProcess unwritable(home, {"--emulator", "--emulator-state", home.File("no/such/folder/state.json")});
    EXPECT_EQ(unwritable.WaitForExit(), 2);
}

TEST(Program, KeepsTheEmulatedKeyboardsStateInAJsonFile) {
    ScratchFolder home;
    const std::string state = home.File("state.json");
    ProgramProcess program(home, {"--emulator", "--emulator-state", state});
    ASSERT_TRUE(program.Started());
    // Once the program has found the keyboard on its cable and sent it the profile, the file shows the
    // plugged cable of the tri-mode keyboard and the older model beside it.
    const std::string check = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); u=d['units']; "
                              "sys.exit(0 if len(u)==2 and u[0]['plugged']['cable'] and not u[1]['plugged']['cable'] "
                              "and u[0]['device_type']==201 and 'light' in u[0] and 'key_colours' in u[0] else 1)\" '" +
                              state + "' 2>/dev/null";
    EXPECT_TRUE(WaitUntil([&] { return std::system(check.c_str()) == 0; })) << home.Read("state.json");
}

}  // namespace
}  // namespace tastrel
