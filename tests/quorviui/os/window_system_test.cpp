/*
 * Runs the window system through ProbeWindow, which logs every message it receives and answers
 * WM_USER with 42. HeadlessUi owns the windows and drives a test clock. The tests cover sending
 * and posting from another thread, refusal of calls on destroyed windows, destruction by the
 * owner, timer cadence, and injected mouse, focus, key and hover input. Input goes in through the
 * input namespace or HeadlessUi helpers, and a Pump delivers queued messages before the log is
 * checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "quorviui/core/mwindow.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;

// A window that records its messages and answers WM_USER with 42.
class ProbeWindow : public MWindow {
public:
    // Each message is recorded before it is handled, so the log also holds messages the base class
    // acts on, such as WM_NCDESTROY. Everything but WM_USER gets MWindow's default handling.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        MSG m;
        m.message = msg;
        m.wParam = wparam;
        m.lParam = lparam;
        messages.push_back(m);
        if (msg == WM_USER) return 42;
        return MWindow::OnWindowMessage(msg, wparam, lparam);
    }
    // Returns one copy of msg for each matching entry, so callers use only its size.
    std::vector<UINT> Received(UINT msg) const {
        std::vector<UINT> found;
        for (const auto& m : messages)
            if (m.message == msg) found.push_back(msg);
        return found;
    }
    // Searches from the newest entry so the most recent of repeated messages wins; returns nullptr
    // when none arrived.
    const MSG* Last(UINT msg) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->message == msg) return &*it;
        return nullptr;
    }
    std::vector<MSG> messages;
};

class WindowSystemTest : public ::testing::Test {
protected:
    // The window is created visible, then handed to ui, which keeps the object alive so the
    // returned reference stays valid. Pumping delivers the creation messages before the test goes
    // on.
    ProbeWindow& Open(CRect rect = {100, 100, 300, 200}, HWND owner = 0, DWORD ex_style = 0) {
        auto window = std::make_unique<ProbeWindow>();
        ProbeWindow& w = *window;
        w.Create(owner, "probe", WS_POPUP | WS_VISIBLE, ex_style, rect);
        ui.Adopt(std::move(window));
        ui.Pump();
        return w;
    }
    HeadlessUi ui;
    WindowSystem& ws = WindowSystem::Instance();
};

TEST_F(WindowSystemTest, PostAndSendFromAnotherThreadReachTheUiThread) {
    ProbeWindow& w = Open();
    const HWND hwnd = w.GetSafeHwnd();
    ws.SetClock(nullptr);  // real time: the loop must really wake up
    std::atomic<LRESULT> answer{0};
    // The send has to be answered by ProbeWindow while the loop below runs, and only after that is
    // the post made, so the loop ending on the post means both reached the UI thread.
    std::thread other([&] {
        answer = ws.SendMessage(hwnd, WM_USER, 1, 2);
        ws.PostMessage(hwnd, WM_USER + 1, 3, 4);
    });
    MSG msg;
    bool posted = false;
    // A five-second real-time cap, made of 100 ms waits, keeps a missed wakeup from hanging the
    // test.
    const std::uint64_t give_up = ws.NowMs() + 5000;
    while (!posted && ws.NowMs() < give_up) {
        if (ws.GetMessageUntil(msg, ws.NowMs() + 100) && msg.message == WM_USER + 1) posted = true;
    }
    other.join();
    // The test clock goes back in place for the rest of the fixture.
    ws.SetClock(&ui.Clock());
    EXPECT_TRUE(posted);
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 4);
}

TEST_F(WindowSystemTest, GoneWindowsRefuseEverything) {
    ProbeWindow& w = Open();
    const HWND hwnd = w.GetSafeHwnd();
    // Every call below on the stale handle returns its zero value instead of acting.
    ws.DestroyWindow(hwnd);
    EXPECT_FALSE(ws.IsWindow(hwnd));
    EXPECT_EQ(ws.PostMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(ws.SendMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(ws.SetTimer(hwnd, 1, 10), 0u);
    EXPECT_EQ(ws.InvalidateRect(hwnd, nullptr, 0), 0);
    EXPECT_EQ(ws.GetWindowRect(hwnd), CRect());
    EXPECT_EQ(w.GetSafeHwnd(), 0u);  // the object learnt that its window is gone
    EXPECT_FALSE(w.Received(WM_NCDESTROY).empty());
}

TEST_F(WindowSystemTest, OwnedWindowsGoWithTheirOwner) {
    ProbeWindow& owner = Open();
    // owned is created with owner's handle as its owner, so destroying owner must destroy it as
    // well.
    ProbeWindow& owned = Open({0, 0, 50, 50}, owner.GetSafeHwnd());
    const HWND owned_hwnd = owned.GetSafeHwnd();
    owner.DestroyWindow();
    EXPECT_FALSE(ws.IsWindow(owned_hwnd));
}

TEST_F(WindowSystemTest, TimersTickOnTheirPeriodAndStopWhenKilled) {
    ProbeWindow& w = Open();
    // A 100 ms period over 350 ms fires at 100, 200 and 300, which makes three ticks.
    w.SetTimer(5, 100);
    ui.RunFor(350);
    EXPECT_EQ(w.Received(WM_TIMER).size(), 3u);
    w.KillTimer(5);
    // After KillTimer another 500 ms adds no tick.
    ui.RunFor(500);
    EXPECT_EQ(w.Received(WM_TIMER).size(), 3u);
}

TEST_F(WindowSystemTest, MouseInputBecomesClientMessagesWithButtonFlags) {
    ProbeWindow& w = Open({100, 100, 300, 200});
    const HWND hwnd = w.GetSafeHwnd();
    // A move at (-5, 7), left of the client area, is still delivered; it is the first WM_MOUSEMOVE
    // in the order below.
    input::MouseMove(hwnd, {-5, 7});
    input::MouseButtonEvent(hwnd, MouseButton::Right, true, {10, 20});
    input::MouseMove(hwnd, {11, 21});
    input::MouseButtonEvent(hwnd, MouseButton::Right, false, {11, 21});
    // The trailing 2 makes this a second click, which arrives as WM_LBUTTONDBLCLK instead of
    // WM_LBUTTONDOWN.
    input::MouseButtonEvent(hwnd, MouseButton::Left, true, {11, 21}, 2);
    input::Wheel(hwnd, -1, {30, 40});
    ui.Pump();
    std::vector<UINT> order;
    // The range WM_MOUSEMOVE..WM_MOUSEWHEEL keeps the move, button and wheel messages and leaves
    // out focus and paint traffic.
    for (const auto& m : w.messages)
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONUP, WM_LBUTTONDBLCLK,
                                         WM_MOUSEWHEEL}));
    // The last move is the one to (11, 21), made while the right button was held.
    const MSG* move = nullptr;
    for (const auto& m : w.messages)
        if (m.message == WM_MOUSEMOVE) move = &m;
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->wParam, MK_RBUTTON);  // the right button was held
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 11);
    const MSG* wheel = w.Last(WM_MOUSEWHEEL);
    // One notch toward the user (-1) gives -120, the standard wheel unit.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), -120);
    // Client (30, 40) plus the window origin (100, 100) gives (130, 140).
    EXPECT_EQ(GET_X_LPARAM(wheel->lParam), 130);  // screen coordinates
    EXPECT_EQ(GET_Y_LPARAM(wheel->lParam), 140);
}

// Without a window manager a tooltip is handed the focus as it shows, and gives it back; a press under
// way in the window in front must not end for it. Losing the focus for good still counts.
TEST_F(WindowSystemTest, AFocusOnlyPassingThroughAWindowThatTakesNoneIsNoLoss) {
    ProbeWindow& w = Open({100, 100, 300, 200});
    // tip is owned by w and carries WS_EX_NOACTIVATE; it stands in for a tooltip that is briefly
    // handed the focus.
    ProbeWindow& tip = Open({120, 120, 180, 140}, w.GetSafeHwnd(), WS_EX_NOACTIVATE);
    ProbeWindow& other = Open({400, 100, 500, 200});
    const HWND hwnd = w.GetSafeHwnd();
    input::FocusChange(hwnd, true);
    ui.Pump();
    ASSERT_EQ(ws.GetFocus(), hwnd);
    const std::size_t before = w.Received(WM_KILLFOCUS).size();
    // Only WM_KILLFOCUS arriving after setup counts.
    const auto losses = [&] { return w.Received(WM_KILLFOCUS).size() - before; };

    // The press starts in w, the focus passes to the tooltip, and the release comes while the
    // tooltip holds it; that release must still reach w.
    input::MouseButtonEvent(hwnd, MouseButton::Left, true, {10, 10});
    input::FocusChange(hwnd, false);
    input::FocusChange(tip.GetSafeHwnd(), true);
    input::MouseButtonEvent(hwnd, MouseButton::Left, false, {10, 10});
    ui.Pump();
    input::FocusChange(tip.GetSafeHwnd(), false);
    input::FocusChange(hwnd, true);
    ui.Pump();
    // The focus went out to the tooltip and straight back, so w lost nothing and the tooltip never
    // got WM_SETFOCUS.
    EXPECT_EQ(losses(), 0u);
    EXPECT_EQ(ws.GetFocus(), hwnd);
    EXPECT_EQ(w.Received(WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(tip.Received(WM_SETFOCUS).empty());

    // Handing the focus to other, a window that does take activation, is a real loss for w.
    input::FocusChange(hwnd, false);
    input::FocusChange(other.GetSafeHwnd(), true);
    ui.Pump();
    EXPECT_EQ(losses(), 1u) << "another window of the program took the focus";
    EXPECT_EQ(ws.GetFocus(), other.GetSafeHwnd());
    // With no window gaining the focus, the program holds none and GetFocus gives 0.
    input::FocusChange(other.GetSafeHwnd(), false);
    ui.Pump();
    EXPECT_EQ(ws.GetFocus(), HWND(0)) << "the program lost the focus to another";
}

TEST_F(WindowSystemTest, KeysTextAndAltF4) {
    ProbeWindow& w = Open();
    const HWND hwnd = w.GetSafeHwnd();
    // 'A' goes in as a key press; "é!" goes in as text, giving WM_CHAR 0xE9 (the code point of é)
    // and then '!'.
    ui.Key(w, 'A');
    ui.Type(w, "é!");
    EXPECT_EQ(w.Last(WM_KEYDOWN)->wParam, WPARAM('A'));
    std::vector<WPARAM> chars;
    for (const auto& m : w.messages)
        if (m.message == WM_CHAR) chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xE9, '!'}));
    // Alt+F4 reaching the default handling closes the window.
    ui.KeyDown(w, VK_F4, {false, false, true});
    EXPECT_FALSE(ws.IsWindow(hwnd));
}

TEST_F(WindowSystemTest, DisabledWindowsGetNoInput) {
    ProbeWindow& w = Open();
    // While disabled, both the click and the key are dropped; once re-enabled, a click arrives
    // exactly once.
    w.EnableWindow(0);
    ui.Click(w, {10, 10});
    ui.Key(w, 'B');
    EXPECT_TRUE(w.Received(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(w.Received(WM_KEYDOWN).empty());
    w.EnableWindow(1);
    ui.Click(w, {10, 10});
    EXPECT_EQ(w.Received(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(WindowSystemTest, HoverAndLeaveAreReportedOncePerRequest) {
    ProbeWindow& w = Open();
    const HWND hwnd = w.GetSafeHwnd();
    ui.MoveTo(w, {10, 10});
    // With the default delay nothing has arrived after 399 ms, and one WM_MOUSEHOVER arrives at
    // 400 ms.
    ws.TrackMouseEvent(hwnd, TME_HOVER | TME_LEAVE, HOVER_DEFAULT_MS);
    ui.RunFor(399);
    EXPECT_TRUE(w.Received(WM_MOUSEHOVER).empty());
    ui.RunFor(1);
    EXPECT_EQ(w.Received(WM_MOUSEHOVER).size(), 1u);
    // Once reported, hover is not repeated within the next second without a new request.
    ui.RunFor(1000);
    EXPECT_EQ(w.Received(WM_MOUSEHOVER).size(), 1u);
    // Two leaves give one WM_MOUSELEAVE, because the first uses up the request.
    ui.PointerLeave(w);
    ui.PointerLeave(w);
    EXPECT_EQ(w.Received(WM_MOUSELEAVE).size(), 1u);
}

}  // namespace
}  // namespace quorvi
