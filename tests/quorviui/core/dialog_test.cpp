/*
 * Tests dialog windows under the headless UI. They cover how ending calls and close requests set
 * the modal loop's result, how the owner is disabled and then restored, and how background presses
 * drag the window. They also cover Tab focus traversal, min and max size limits, messages the
 * paint manager passes to controls, the Alt+F4 filter, centring, and calls on a window that does
 * not exist. The DialogTest fixture holds a HeadlessUi and the WindowSystem singleton. Tests open
 * dialogs with ui.OpenDialog, drive input through ui or the input helpers, and read state back
 * from WindowSystem and PaintManager.
 */
#include <gtest/gtest.h>

#include <thread>

#include "quorviui/core/manager.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::HeadlessUi;
using testing::RecordingControl;
using testing::RecordingDialog;

class DialogTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    WindowSystem& ws = WindowSystem::Instance();
};

TEST_F(DialogTest, EndingCallsPostTheirResultToTheModalLoop) {
    struct Case {
        void (MDialog::*end)();
        UINT result;
    };
    // The expected results are the Win32 dialog values IDOK 1, IDCANCEL 2, IDYES 6 and IDNO 7;
    // DoClose ends with the same value as DoCancel.
    const Case cases[] = {{&MDialog::DoOK, 1}, {&MDialog::DoCancel, 2}, {&MDialog::DoClose, 2},
                          {&MDialog::DoYes, 6}, {&MDialog::DoNo, 7}};
    for (const auto& c : cases) {
        auto& owner = ui.OpenDialog({0, 0, 300, 200});
        auto& dlg = ui.OpenDialog({10, 10, 200, 100}, {}, 0, owner.GetSafeHwnd());
        (dlg.*c.end)();
        EXPECT_EQ(dlg.ShowModal(SW_SHOW), c.result);
        // When the loop ends the dialog window is destroyed and its owner is enabled again.
        EXPECT_FALSE(ws.IsWindow(dlg.GetSafeHwnd()));
        EXPECT_TRUE(owner.IsWindowEnabled());
        ui.Close(owner);
    }
}

TEST_F(DialogTest, PlainCloseEndsTheModalLoopWithZero) {
    auto& dlg = ui.OpenDialog({10, 10, 200, 100});
    const HWND hwnd = dlg.GetSafeHwnd();
    // Sent from another thread, the close is handled inside the loop without passing through it.
    std::thread closer([hwnd] { WindowSystem::Instance().SendMessage(hwnd, WM_CLOSE, 6, 0); });
    // The close's wParam 6 is not used as the result: a plain close ends the loop with 0.
    EXPECT_EQ(dlg.ShowModal(SW_SHOW), 0u);
    closer.join();
    EXPECT_FALSE(ws.IsWindow(hwnd));
}

TEST_F(DialogTest, ModalLoopDisablesTheOwnerAndRepostsQuit) {
    auto& owner = ui.OpenDialog({0, 0, 300, 200});
    auto& dlg = ui.OpenDialog({10, 10, 200, 100}, {}, 0, owner.GetSafeHwnd());
    BOOL owner_enabled_inside = 1;
    // Runs inside the modal loop: look at the owner, then ask the process to quit.
    UINT tick = 0;
    // The callback captures tick by reference because the timer ID is only known after
    // AddTickTimer returns; removing the timer inside the callback makes it fire once.
    tick = ws.AddTickTimer(5, [&](UINT) {
        owner_enabled_inside = ws.IsWindowEnabled(owner.GetSafeHwnd());
        ws.PostQuitMessage(3);
        ws.RemoveTickTimer(tick);
    });
    // A quit posted inside the modal loop ends the loop with 0, not with the quit's code.
    EXPECT_EQ(dlg.ShowModal(SW_SHOW), 0u);
    EXPECT_EQ(owner_enabled_inside, 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
    MSG msg;
    // The quit is posted again for the outer loop, so it is still in the queue with its code 3;
    // the deadline of now reads the queue without waiting.
    ASSERT_TRUE(ws.GetMessageUntil(msg, ws.NowMs()));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // An MWindow with no window cannot run a modal loop and returns UINT(-1).
    EXPECT_EQ(MWindow().ShowModal(SW_SHOW), UINT(-1));
}

TEST_F(DialogTest, BackgroundPressMovesTheWindowOnlyWithWindowDrag) {
    for (BOOL drag : {1, 0}) {
        auto& dlg = ui.OpenDialog({100, 100, 400, 300}, [](RecordingDialog& d, CRect) {
            // The control covers (0, 0, 40, 40), so (10, 10) lands on it and (50, 50) lands on the
            // background.
            AddTopLevel<RecordingControl>(d, 1, {0, 0, 40, 40});
        });
        dlg.EnableWndDrag(drag);
        ui.MoveTo(dlg, {50, 50});
        ui.Press(dlg, {50, 50});
        // The pointer moves by (30, 20), which takes the window from (100, 100) to (130, 120) when
        // dragging is enabled.
        ui.MoveTo(dlg, {80, 70});
        ui.Release(dlg, {50, 50});
        CRect rect;
        dlg.GetWindowRect(rect);
        EXPECT_EQ(rect.TopLeft(), drag ? CPoint(130, 120) : CPoint(100, 100)) << "drag " << drag;
        EXPECT_EQ(rect.Size(), CSize(300, 200));
        // A press on a control never moves the window.
        ui.MoveTo(dlg, {10, 10});
        ui.Press(dlg, {10, 10});
        ui.MoveTo(dlg, {30, 30});
        ui.Release(dlg, {30, 30});
        CRect after;
        dlg.GetWindowRect(after);
        EXPECT_EQ(after, rect);
        // Only background points count as caption points, and only while window drag is on.
        EXPECT_EQ(dlg.GetPaintManager().IsCaptionPoint({50, 50}), bool(drag));
        EXPECT_FALSE(dlg.GetPaintManager().IsCaptionPoint({10, 10}));
        ui.Close(dlg);
    }
}

// A quick click reaches the queue as press and release together, so the release is read before the
// press asks for the drag; the next pointer move must not carry the window away.
TEST_F(DialogTest, AQuickClickOnTheBackgroundLeavesNoDragBehind) {
    // The empty setup callback leaves the whole client area as background.
    auto& dlg = ui.OpenDialog({100, 100, 400, 300}, [](RecordingDialog&, CRect) {});
    const HWND hwnd = dlg.GetSafeHwnd();
    ui.MoveTo(dlg, {250, 150});
    input::MouseButtonEvent(hwnd, MouseButton::Left, true, {250, 150});
    input::MouseButtonEvent(hwnd, MouseButton::Left, false, {250, 150});
    // Both button events are queued before this single pump, so they are handled in the same turn.
    ui.Pump();
    ui.MoveTo(dlg, {20, 30});
    CRect rect;
    dlg.GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(100, 100, 400, 300));
    ui.Close(dlg);
}

TEST_F(DialogTest, TabMovesFocusAmongTabStopsBeforeTranslation) {
    RecordingControl *a = nullptr, *b = nullptr, *plain = nullptr, *c = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 100}, [&](RecordingDialog& d, CRect) {
        a = AddTopLevel<RecordingControl>(d, 1, {0, 0, 100, 100});
        plain = AddTopLevel<RecordingControl>(d, 2, {100, 0, 200, 100});
        b = AddTopLevel<RecordingControl>(d, 3, {200, 0, 300, 100});
        c = AddTopLevel<RecordingControl>(d, 4, {300, 0, 400, 100});
        // Only a, b and c are tab stops, so plain is never focused by Tab; c is hidden just below,
        // leaving a and b to cycle.
        for (auto* t : {a, b, c}) t->SetTabStop(1);
    });
    c->SetVisible(0, 0);  // hidden controls are skipped
    PaintManager& pm = dlg.GetPaintManager();
    struct Step {
        KeyModifiers modifiers;
        MControl* focus;
    };
    const Step steps[] = {
        {{}, a}, {{}, b}, {{}, a},                            // wraps to the first
        {{true, false, false}, b},                            // Shift+Tab goes back (and wraps)
        {{true, false, false}, a},
        {{false, true, false}, a},                            // Control+Tab is not intercepted
    };
    for (const auto& s : steps) {
        // With no focus at first, the first Tab lands on a; after that, Tab and Shift+Tab
        // alternate between a and b because there are only two.
        ui.Key(dlg, VK_TAB, s.modifiers);
        EXPECT_EQ(pm.GetFocusControl(), s.focus);
    }
    EXPECT_TRUE(a->IsFocused());
    EXPECT_FALSE(b->IsFocused());
    // Control+Tab reached the key handlers instead.
    EXPECT_FALSE(a->key_modifiers.empty());
    // 0x11 is VK_CONTROL, the modifier recorded with the last key that reached a.
    EXPECT_EQ(a->key_modifiers.back(), 0x11u);
}

TEST_F(DialogTest, TabWithASingleFocusedTabStopIsPassedOn) {
    RecordingControl* only = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        only = AddTopLevel<RecordingControl>(d, 1, {0, 0, 100, 100});
        only->SetTabStop(1);
    });
    // With only one tab stop and it already focused, Tab has nowhere to move.
    dlg.SetFocusControl(only);
    ui.Key(dlg, VK_TAB);
    EXPECT_EQ(dlg.GetPaintManager().GetFocusControl(), only);
    ASSERT_EQ(only->key_modifiers.size(), 1u);  // the key went on to the controls
    // The recording control stores the key code in the x of its last recorded point.
    EXPECT_EQ(only->points.back().x, int(VK_TAB));
}

TEST_F(DialogTest, SizeLimitsApplyOnlyWhereSet) {
    auto& dlg = ui.OpenDialog({0, 0, 300, 200});
    MINMAXINFO info;
    info.ptMinTrackSize = {11, 12};
    info.ptMaxTrackSize = {2000, 1500};
    info.ptMaxSize = {1900, 1400};
    // With no limits set, the dialog leaves the track sizes as they came in.
    dlg.SendMessage(WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMinTrackSize, CPoint(11, 12));
    EXPECT_EQ(info.ptMaxTrackSize, CPoint(2000, 1500));
    dlg.GetPaintManager().SetWindowMinSize({250, 150});
    // A zero height means no height limit, so below only the widths and the minimum height change.
    dlg.GetPaintManager().SetWindowMaxSize({500, 0});
    dlg.SendMessage(WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMinTrackSize, CPoint(250, 150));
    EXPECT_EQ(info.ptMaxTrackSize, CPoint(500, 1500));
    // The maximised size is capped by the same 500 width, while its height of 1400 is left alone.
    EXPECT_EQ(info.ptMaxSize, CPoint(500, 1400));
    // A 100-pixel width is raised to the 250 minimum, and the 900 height stays because no maximum
    // height is set.
    dlg.MoveWindow(0, 0, 100, 900);
    CRect rect;
    dlg.GetWindowRect(rect);
    EXPECT_EQ(rect.Size(), CSize(250, 900));
}

// A control that consumes WM_COMMAND in its raw window hook.
class CommandEater : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    // Returns 1 only for WM_COMMAND; every other message is left for the next handler.
    LRESULT OnWindowMessage(UINT msg, WPARAM, LPARAM) override { return msg == WM_COMMAND ? 1 : 0; }
};

TEST_F(DialogTest, AControlConsumingARawMessageStillLetsTheDefaultHandlingRun) {
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [](RecordingDialog& d, CRect) { AddTopLevel<CommandEater>(d, 1, {}); });
    // The manager answers 0, so the message continues to the default handling: a close request
    // consumed by a control would still close the window.
    EXPECT_EQ(dlg.GetPaintManager().OnWindowMessage(WM_COMMAND, 5, 0), 0);
    // The manager reports WM_PAINT as handled, and the dialog reports WM_ERASEBKGND as handled.
    EXPECT_EQ(dlg.GetPaintManager().OnWindowMessage(WM_PAINT, 0, 0), 1);
    EXPECT_EQ(dlg.SendMessage(WM_ERASEBKGND, 0, 0), 1);
}

// Counts one window message as the window's controls are offered it.
class MessageCounter : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    // Returns 0 so the message is not consumed and still reaches the rest of the window.
    LRESULT OnWindowMessage(UINT msg, WPARAM, LPARAM) override {
        if (msg == kCounted) ++received;
        return 0;
    }
    static constexpr UINT kCounted = WM_USER + 5;
    int received = 0;
};

TEST_F(DialogTest, TheManagerSendsAtOnceAndPostsForLater) {
    MessageCounter* counter = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        counter = AddTopLevel<MessageCounter>(d, 1, {});
    });
    PaintManager& pm = dlg.GetPaintManager();
    // Posting returns 1, but the control sees nothing until the loop is pumped.
    EXPECT_EQ(pm.PostMessage(MessageCounter::kCounted, 0, 0), 1);
    EXPECT_EQ(counter->received, 0);
    ui.Pump();
    EXPECT_EQ(counter->received, 1);
    // SendMessage reaches the control at once, without a pump.
    pm.SendMessage(MessageCounter::kCounted, 0, 0);
    EXPECT_EQ(counter->received, 2);
    EXPECT_EQ(PaintManager().PostMessage(MessageCounter::kCounted, 0, 0), 0);  // no window
}

TEST_F(DialogTest, AltF4IsDroppedOnlyByThePlainLoop) {
    auto& dlg = ui.OpenDialog({0, 0, 200, 100});
    ui.KeyDown(dlg, VK_MENU, {false, false, true});
    ui.KeyDown(dlg, VK_F4, {false, false, true});
    MSG msg;
    // While Alt and F4 are both held, PreTranslateMessage returns 1 to drop the message; once F4
    // is released it returns 0.
    EXPECT_EQ(Manager::PreTranslateMessage(msg), 1);
    ui.KeyUp(dlg, VK_F4, {false, false, true});
    EXPECT_EQ(Manager::PreTranslateMessage(msg), 0);
    ui.KeyUp(dlg, VK_MENU);
    // A window manager's close request under the plain loop while Alt and F4 are held is dropped;
    // released, the same request closes the window and the loop ends with the posted quit.
    const HWND hwnd = dlg.GetSafeHwnd();
    input::Key(hwnd, VK_MENU, true, {false, false, true});
    input::Key(hwnd, VK_F4, true, {false, false, true});
    input::CloseRequest(hwnd);
    input::Key(hwnd, VK_F4, false, {false, false, true});
    input::Key(hwnd, VK_MENU, false, {});
    // This second close request comes after both keys are up, so it closes the window.
    input::CloseRequest(hwnd);
    ws.PostQuitMessage(9);
    // The plain loop handles the queued input in order and returns the code of the posted quit, 9.
    EXPECT_EQ(Manager::MessageLoop(), 9);
    EXPECT_FALSE(ws.IsWindow(hwnd));
}

TEST_F(DialogTest, CenteredInTheWorkAreaOrOverTheOwner) {
    auto& owner = ui.OpenDialog({100, 100, 500, 400});
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, {}, 0, owner.GetSafeHwnd());
    // The owner (100, 100, 500, 400) has its centre at (300, 250), so a 200x100 dialog lands at
    // (200, 200, 400, 300).
    dlg.CenterWindow();
    CRect rect;
    dlg.GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(200, 200, 400, 300));
    auto& lone = ui.OpenDialog({0, 0, 100, 50});
    // A dialog with no owner is centred on the work area of its screen.
    lone.CenterWindow();
    lone.GetWindowRect(rect);
    const CRect work = ws.GetWorkArea(lone.GetSafeHwnd());
    EXPECT_EQ(rect.CenterPoint(), work.CenterPoint());
}

TEST_F(DialogTest, WindowOperationsOnAMissingWindowDoNothing) {
    MWindow none;
    CRect rect;
    // Each call on a missing window reports failure (0, or -1 for the text length) instead of
    // acting.
    EXPECT_EQ(none.GetClientRect(rect), 0);
    EXPECT_EQ(none.GetWindowTextLength(), -1);
    EXPECT_EQ(none.ModifyStyle(0, WS_VISIBLE), 0);
    EXPECT_EQ(none.PostMessage(WM_USER, 0, 0), 0);
    EXPECT_EQ(none.SendMessage(WM_USER, 0, 0), 0);
    EXPECT_EQ(none.ShowWindow(SW_SHOW), 0);
    auto& dlg = ui.OpenDialog({0, 0, 200, 100});
    // ModifyStyle returns 0 when it changes nothing; adding a new extended style returns 1.
    EXPECT_EQ(dlg.ModifyStyle(0, 0), 0);  // nothing changes
    EXPECT_EQ(dlg.ModifyExStyle(0, WS_EX_TOOLWINDOW), 1);
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(dlg.GetStyle() & 0x06000008u, 0x06000008u);  // clip flags and bit 0x8 from creation
    // Dialogs are created without a caption or a thick frame.
    EXPECT_EQ(dlg.GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
}

}  // namespace
}  // namespace quorvi
