#pragma once
// A desktop for the tests of what the program reads about windows. Xvfb runs no window manager, so
// the test stands in for one (it names the window in front and lists the client windows on the root
// window, as window managers do) and for the applications (top-level windows with a class, a process
// id, a title and an icon). Each piece has its own connection, as separate programs would.

#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace tastrel::testing {

struct TestWindowTraits {
    std::string instance;
    std::string class_name;
    std::string title;
    // 0: no _NET_WM_PID.
    int pid = 0;
    // _NET_WM_ICON's cardinals; empty: no icon.
    std::vector<unsigned long> icon;
    int x = 0;
    int y = 0;
};

class TestAppWindow {
public:
    // Returns once the window is mapped.
    explicit TestAppWindow(const TestWindowTraits& traits);
    ~TestAppWindow();
    TestAppWindow(const TestAppWindow&) = delete;
    TestAppWindow& operator=(const TestAppWindow&) = delete;

    unsigned long Id() const { return window_; }
    void SetTitle(const std::string& title);

    static constexpr int kSide = 100;

private:
    Display* display_ = nullptr;
    unsigned long window_ = 0;
};

class TestWindowManager {
public:
    TestWindowManager();
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    // Sets _NET_ACTIVE_WINDOW (0: none in front); returns once the server has it.
    void Activate(unsigned long window);
    // Sets _NET_CLIENT_LIST.
    void ListClients(const std::vector<unsigned long>& windows);
    // Rewrites _NET_ACTIVE_WINDOW with the window already named, as window managers do on a click.
    void ActivateAgain();

private:
    Display* display_ = nullptr;
    unsigned long active_ = 0;
};

// The user's mouse, through XTest: moves to the point and clicks the button there.
void ClickAt(int x, int y, unsigned button);
// The user's Escape key, through XTest.
void TapEscape();
// True while some client holds both the pointer and the keyboard: grabs of our own would be refused.
bool IsInputGrabbed();

}  // namespace tastrel::testing
