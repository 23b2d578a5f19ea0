// What the program reads about the desktop's windows, on a private X server with stand-ins for the
// window manager and the applications: the application in front as it changes, the running
// applications with their icons, and a window picked with the mouse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "app/platform/x11_active_window_watcher.h"
#include "app/platform/x11_running_applications.h"
#include "app/platform/x11_window_pick.h"
#include "tests/app/platform/test_desktop.h"
#include "tests/support/wait_until.h"

namespace tastrel {
namespace {

using testing::TestAppWindow;
using testing::TestWindowTraits;
using testing::WaitUntil;

// The file name of the running test binary, the executable expected for windows that carry this
// process's id.
std::string OwnExecutable() { return std::filesystem::read_symlink("/proc/self/exe").filename().string(); }

// What a handler on another thread handed over, for the test's thread to wait on.
template <class T>
class Received {
public:
    void Add(T value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
    }
    // Waits until `count` values came; all of them.
    std::vector<T> WaitFor(std::size_t count) {
        // EXPECT rather than ASSERT, so on a timeout the values that did come are still returned
        // for the checks that follow.
        EXPECT_TRUE(WaitUntil([&] { return Size() >= count; })) << "came: " << Size() << " of " << count;
        std::lock_guard lock(mutex_);
        // Returns every value so far, which may be more than count; callers check the size
        // themselves.
        return values_;
    }
    std::size_t Size() {
        std::lock_guard lock(mutex_);
        return values_.size();
    }

private:
    std::mutex mutex_;
    std::vector<T> values_;
};

class X11DesktopTest : public ::testing::Test {
protected:
    // The window manager is built before the windows; each window sits at its own x, so clicks and
    // lists can tell them apart. game_ and game_map_ share a class and this process's id, while
    // editor_ names no process.
    testing::TestWindowManager window_manager_;
    TestAppWindow game_{{"factorio", "Factorio", "Factorio 1.1", getpid(), {}, 0, 0}};
    TestAppWindow game_map_{{"factorio", "Factorio", "Map", getpid(), {}, 200, 0}};
    TestAppWindow editor_{{"code", "Code", "main.cpp - Code", 0, {}, 400, 0}};
};

TEST_F(X11DesktopTest, TheWatcherReportsEachChangeOfApplicationOnce) {
    window_manager_.Activate(game_.Id());
    Received<WindowApplication> reports;
    // The first report is the state at start: game_, already activated.
    auto watcher = X11ActiveWindowWatcher::Start([&](const WindowApplication& front) { reports.Add(front); });
    ASSERT_NE(watcher, nullptr);
    reports.WaitFor(1);

    // Each step waits until the watcher read it, so none is merged into the next; reports that should
    // not come would show in the list at the end.
    const auto step = [&](unsigned long window) {
        window_manager_.Activate(window);
        EXPECT_TRUE(WaitUntil([&] { return watcher->Current().window == window; })) << window;
    };
    // Only changes of application are reported: these next three steps produce none.
    step(game_map_.Id());  // another window of the same program
    game_map_.SetTitle("Map 2");
    window_manager_.ActivateAgain();  // the window manager says it again
    step(0);                          // between two windows
    step(editor_.Id());
    step(game_.Id());
    // The initial report plus three changes make four; a report that should not have come would
    // make the list longer and fail the size check.
    const std::vector<WindowApplication> seen = reports.WaitFor(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].class_name, "Factorio");
    EXPECT_TRUE(seen[1].IsNone());
    EXPECT_EQ(seen[2].class_name, "Code");
    EXPECT_EQ(seen[3].class_name, "Factorio");

    EXPECT_EQ(seen[0].window, game_.Id());
    EXPECT_EQ(seen[0].instance, "factorio");
    EXPECT_EQ(seen[0].title, "Factorio 1.1");
    EXPECT_EQ(seen[0].pid, getpid());
    EXPECT_EQ(seen[0].executable, OwnExecutable());
    // Without a process id no executable is looked up, so that field stays empty.
    EXPECT_EQ(seen[2].pid, 0) << "the editor's window names no process";
    EXPECT_TRUE(seen[2].executable.empty());
    EXPECT_EQ(watcher->Current().window, game_.Id());
}

TEST_F(X11DesktopTest, TheWatcherStartsWithNothingInFrontWithoutAWindowManager) {
    Received<WindowApplication> reports;
    auto watcher = X11ActiveWindowWatcher::Start([&](const WindowApplication& front) { reports.Add(front); });
    ASSERT_NE(watcher, nullptr);
    // Nothing has set the active window yet, so the first report is none.
    EXPECT_TRUE(reports.WaitFor(1).front().IsNone());
    window_manager_.Activate(editor_.Id());
    EXPECT_EQ(reports.WaitFor(2).back().class_name, "Code");
}

TEST_F(X11DesktopTest, RunningApplicationsAreListedOncePerApplicationWithAnIcon) {
    // Two pictures, 2x2 and 4x4; each pixel tells which picture it is from.
    std::vector<unsigned long> icon{2, 2};
    icon.insert(icon.end(), 4, 0xFF000002);
    icon.push_back(4);
    icon.push_back(4);
    icon.insert(icon.end(), 16, 0xFF000004);
    TestAppWindow settings({"factorio", "Factorio", "Settings", getpid(), icon, 600, 0});
    window_manager_.ListClients({game_.Id(), editor_.Id(), settings.Id()});

    const std::vector<RunningApplication> running = ListRunningApplications(3);
    // settings has the same class as game_, so three windows make two applications, in client-list
    // order.
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].application.class_name, "Factorio");
    EXPECT_EQ(running[0].application.title, "Factorio 1.1") << "the first window names the application";
    EXPECT_EQ(running[0].icon.width, 4) << "another window of it offers the icon";
    EXPECT_EQ(running[0].icon.argb, std::vector<std::uint32_t>(16, 0xFF000004));
    EXPECT_EQ(running[1].application.class_name, "Code");
    EXPECT_TRUE(running[1].icon.IsEmpty());
}

TEST(WindowIcon, ThePictureClosestAboveTheWantedSizeIsChosenAndDamageIsSkipped) {
    // Four pictures in a row: 1x1, a 0-by-5 entry with no pixels, 3x3 and 2x2; parsing must step
    // past the empty one to reach the last two.
    const std::vector<unsigned long> pictures{1, 1, 0xA, 0, 5, 3, 3, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB, 0xB,
                                              2, 2, 0xC, 0xC, 0xC, 0xC};
    const struct {
        std::vector<unsigned long> cardinals;
        int wanted;
        int width;
        const char* why;
    } cases[] = {
        {pictures, 2, 2, "2x2 fits exactly"},
        {pictures, 3, 3, "3x3 is the smallest at least as big"},
        {pictures, 64, 3, "none big enough: the largest"},
        {{2, 2, 0xC}, 2, 0, "a picture longer than the data"},
        {{0xFFFFFFFF, 0xFFFFFFFF, 1}, 2, 0, "sizes whose product overflows 32 bits"},
        {{600, 1, 1}, 2, 0, "too large to take"},
        {{}, 2, 0, "no icon"},
    };
    for (const auto& c : cases) {
        // Every failing case yields an empty icon: width 0 and no pixels.
        const WindowIcon icon = ChooseWindowIcon(c.cardinals, c.wanted);
        EXPECT_EQ(icon.width, c.width) << c.why;
        // The chosen pictures here are square, so the pixel count is width squared.
        EXPECT_EQ(icon.argb.size(), static_cast<std::size_t>(c.width * c.width)) << c.why;
    }
}

class WindowPickTest : public X11DesktopTest {
protected:
    std::unique_ptr<X11WindowPick> StartPick() {
        auto pick = X11WindowPick::Start([this](std::optional<WindowApplication> picked) { picks_.Add(picked); });
        EXPECT_NE(pick, nullptr);
        // Waits until the pick holds pointer and keyboard, so the click below cannot reach the
        // desktop before the grab.
        EXPECT_TRUE(WaitUntil(testing::IsInputGrabbed));
        return pick;
    }

    Received<std::optional<WindowApplication>> picks_;
};

TEST_F(WindowPickTest, TheClickedWindowNamesTheApplicationAndAnythingElseGivesUp) {
    // kMiddle is 50: clicks land at y 50, so x 450 falls in editor_ and x 250 in game_map_.
    constexpr int kMiddle = TestAppWindow::kSide / 2;
    const struct {
        int x;
        unsigned button;
        bool escape;
        std::optional<std::string> class_name;
        const char* why;
    } cases[] = {
        {400 + kMiddle, 1, false, "Code", "a click into a window"},
        {200 + kMiddle, 1, false, "Factorio", "a click into another"},
        {900, 1, false, "", "a click on the bare desktop"},
        {400 + kMiddle, 3, false, std::nullopt, "another button"},
        {0, 0, true, std::nullopt, "Escape"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        auto pick = StartPick();
        if (c.escape) {
            testing::TapEscape();
        } else {
            testing::ClickAt(c.x, kMiddle, c.button);
        }
        // Picks accumulate across iterations, so this one is the (i + 1)-th and the last in the
        // list.
        const auto picked = picks_.WaitFor(i + 1).back();
        ASSERT_EQ(picked.has_value(), c.class_name.has_value()) << c.why;
        if (picked) {
            EXPECT_EQ(picked->class_name, *c.class_name) << c.why;
        }
        // Destroying the pick must release both grabs.
        pick.reset();
        EXPECT_FALSE(testing::IsInputGrabbed()) << c.why;
    }
}

TEST_F(WindowPickTest, APickGivenUpBeforeTheClickLetsGoAndReportsNothing) {
    // The pick is destroyed as soon as it holds the grab, before any input.
    StartPick().reset();
    EXPECT_FALSE(testing::IsInputGrabbed());
    testing::ClickAt(400 + TestAppWindow::kSide / 2, TestAppWindow::kSide / 2, 1);
    // The later click goes to the desktop, and the destroyed pick reports nothing.
    EXPECT_EQ(picks_.Size(), 0u);
}

}  // namespace
}  // namespace tastrel
