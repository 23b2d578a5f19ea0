/*
 * Tests the balloon popup that a dialog's PaintManager keeps: when it hides, where its arrow tip
 * sits, which key may hide it, and how each mode reacts to losing focus. It also covers
 * CImageButton showing its text in the balloon while hovered, and the LoadingWnd popup's animation
 * and close button. Each test opens a RecordingDialog through HeadlessUi and advances the test
 * clock with RunFor, so multi-second timeouts are checked without waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/loading_wnd.h"
#include "quorviui/popup/mair_bladder.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_gif.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

WindowSystem& WS() { return WindowSystem::Instance(); }

class BalloonTest : public ::testing::Test {
protected:
    HeadlessUi ui;

    // dynamic_cast gives nullptr when the manager has no balloon yet or holds another kind of
    // popup.
    MAirBladder* Balloon(RecordingDialog& dlg) { return dynamic_cast<MAirBladder*>(dlg.GetPaintManager().GetAirBladder()); }
};

TEST_F(BalloonTest, DialogMessageHidesAfterFiveSecondsAndIdenticalCallsDoNotRestartTheTimer) {
    auto& dlg = ui.OpenDialog({100, 100, 500, 400});
    // The balloon is owned by the dialog and titled "AirBladder Window"; set through the dialog,
    // it is in dialog mode.
    dlg.SetAirBladderMsg("Name already used", CPoint(200, 200), AIRBLADDER_TYPE_TOP);
    MAirBladder* balloon = Balloon(dlg);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(WS().GetWindowText(balloon->GetSafeHwnd()), "AirBladder Window");
    EXPECT_EQ(WS().GetOwner(balloon->GetSafeHwnd()), dlg.GetSafeHwnd());
    EXPECT_TRUE(balloon->IsShown());
    EXPECT_EQ(balloon->GetMode(), AIRBLADDER_MODE_DIALOG);
    EXPECT_EQ(WS().GetActiveWindow(), dlg.GetSafeHwnd());  // it never takes activation
    // The identical call at 3000 ms does not restart the timer, so the balloon is gone 2010 ms
    // later, about five seconds after the first call.
    ui.RunFor(3000);
    dlg.SetAirBladderMsg("Name already used", CPoint(200, 200), AIRBLADDER_TYPE_TOP);
    ui.RunFor(2010);
    EXPECT_FALSE(balloon->IsShown());
    EXPECT_FALSE(WS().IsWindowVisible(balloon->GetSafeHwnd()));
    // Once it has gone, the same message is shown again for another five seconds.
    dlg.SetAirBladderMsg("Name already used", CPoint(200, 200), AIRBLADDER_TYPE_TOP);
    EXPECT_TRUE(balloon->IsShown());
    ui.RunFor(5010);
    EXPECT_FALSE(balloon->IsShown());
}

TEST_F(BalloonTest, ADifferentMessageRestartsTheTimerAndTypeFourStays) {
    auto& dlg = ui.OpenDialog({100, 100, 500, 400});
    // "Second" arrives at 3000 ms and starts a fresh five seconds, so the balloon is still shown
    // at 6000 ms.
    dlg.SetAirBladderMsg("First", CPoint(200, 200), AIRBLADDER_TYPE_TOP);
    ui.RunFor(3000);
    dlg.SetAirBladderMsg("Second", CPoint(200, 200), AIRBLADDER_TYPE_TOP);
    ui.RunFor(3000);
    EXPECT_TRUE(Balloon(dlg)->IsShown());
    // The stay type is not hidden even after 20 seconds.
    dlg.SetAirBladderMsg("Stays", CPoint(200, 200), AIRBLADDER_TYPE_STAY);
    ui.RunFor(20000);
    EXPECT_TRUE(Balloon(dlg)->IsShown());
}

TEST_F(BalloonTest, TheArrowTipLiesOnThePointForEverySide) {
    auto& dlg = ui.OpenDialog({100, 100, 500, 400});
    const CPoint at(300, 250);
    for (AIRBLADDER_TYPE type : {AIRBLADDER_TYPE_TOP_LEFT, AIRBLADDER_TYPE_TOP, AIRBLADDER_TYPE_TOP_RIGHT,
                                 AIRBLADDER_TYPE_LEFT, AIRBLADDER_TYPE_RIGHT}) {
        dlg.SetAirBladderMsg("Tip", at, type);
        MAirBladder* balloon = Balloon(dlg);
        const CRect window = WS().GetWindowRect(balloon->GetSafeHwnd());
        const CRect arrow = balloon->GetArrowRect().Offset(window.TopLeft());
        // Side arrows point sideways: LEFT's tip is the middle of the arrow's left edge and
        // RIGHT's the middle of its right edge. Every top type uses the centre of the top edge.
        // Rects are client-relative, so window.TopLeft() moves them to screen coordinates.
        const CPoint tip = type == AIRBLADDER_TYPE_LEFT    ? CPoint(arrow.left, arrow.CenterPoint().y)
                           : type == AIRBLADDER_TYPE_RIGHT ? CPoint(arrow.right, arrow.CenterPoint().y)
                                                           : CPoint(arrow.CenterPoint().x, arrow.top);
        EXPECT_EQ(tip, at) << type;
        // The intersection equals the bubble only when the bubble lies wholly inside the balloon
        // window.
        EXPECT_TRUE(window.Intersect(balloon->GetBubbleRect().Offset(window.TopLeft())) == balloon->GetBubbleRect().Offset(window.TopLeft()));
    }
}

TEST_F(BalloonTest, HidingNeedsTheKeyThatShowedItAndDeactivationHidesUnlessModeFive) {
    auto& dlg = ui.OpenDialog({100, 100, 500, 400});
    PaintManager& pm = dlg.GetPaintManager();
    // With no balloon yet, a show call does nothing and returns 0.
    EXPECT_EQ(pm.ShowAirBladder(1, 3), 0);  // no balloon yet
    pm.SetAirBladderMsg("Tip", CPoint(200, 200), AIRBLADDER_TYPE_TOP, AIRBLADDER_MODE_HOVER);
    // Shown with key 41: hiding with key 42 is refused (0), and hiding with key 41 succeeds (1).
    pm.ShowAirBladder(1, 41);
    EXPECT_EQ(pm.ShowAirBladder(0, 42), 0);
    EXPECT_TRUE(Balloon(dlg)->IsShown());
    EXPECT_EQ(pm.ShowAirBladder(0, 41), 1);
    EXPECT_FALSE(Balloon(dlg)->IsShown());
    struct Case {
        AIRBLADDER_MODE mode;
        bool stays;
    };
    for (const Case c : {Case{AIRBLADDER_MODE_DIALOG, false}, Case{AIRBLADDER_MODE_STAY, true}}) {
        pm.SetAirBladderMsg("Tip " + std::to_string(c.mode), CPoint(200, 200), AIRBLADDER_TYPE_STAY, c.mode);
        pm.ShowAirBladder(1, 0);
        // Deactivating the dialog hides a dialog-mode balloon but leaves a stay-mode one shown.
        input::FocusChange(dlg.GetSafeHwnd(), false);
        ui.Pump();
        EXPECT_EQ(Balloon(dlg)->IsShown(), c.stays) << c.mode;
        // Focus is given back before the next case.
        input::FocusChange(dlg.GetSafeHwnd(), true);
        ui.Pump();
    }
}

TEST_F(BalloonTest, ImageButtonShowsItsTextAsABalloonWhileHovered) {
    CImageButton* button = nullptr;
    auto& dlg = ui.OpenDialog({100, 100, 500, 400}, [&](RecordingDialog& d, CRect) {
        button = Create<CImageButton>(d, "CImageButton", 41, {10, 10, 40, 40});
    });
    // The mode is set before the text; with a balloon mode, SetTooltip feeds the balloon and
    // leaves the ordinary tooltip empty.
    button->SetAirBladderMode(AIRBLADDER_MODE_HOVER);
    button->SetTooltip("Close");
    EXPECT_TRUE(button->GetTooltip().empty());  // not also a plain tooltip
    ui.MoveTo(dlg, {20, 20});
    MAirBladder* balloon = Balloon(dlg);
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->IsShown());
    EXPECT_EQ(balloon->GetText(), "Close");
    // The anchor is the button's bottom centre on screen: dialog x 100 plus the centre 25 of
    // 10..40, and dialog y 100 plus the bottom 40.
    EXPECT_EQ(balloon->GetAnchor(), CPoint(100 + 25, 100 + 40));
    // Moving the pointer off the button hides the balloon.
    ui.MoveTo(dlg, {200, 200});
    EXPECT_FALSE(balloon->IsShown());
    // Without a balloon mode the text is the window's ordinary tooltip.
    button->SetAirBladderMode(AIRBLADDER_MODE_NONE);
    EXPECT_EQ(button->GetTooltip(), "Close");
}

TEST_F(BalloonTest, LoadingWindowAnimatesAndItsCloseButtonClosesIt) {
    // A 20×20 GIF with three frames is written under the skin folder's loading/ before the window
    // is made, and the window holds it as its animation after CreateDlg.
    std::filesystem::create_directories(ui.SkinFolder() + "loading");
    testing::WriteGif(ui.SkinFolder() + "loading/loading.gif", 20, 20, {Argb(0xFFFF0000), Argb(0xFF00FF00), Argb(0xFF0000FF)});
    auto& dlg = ui.OpenDialog({100, 100, 500, 400});
    // The test never deletes this object; it is set to auto-delete.
    auto* loading = new LoadingWnd(&dlg);
    loading->SetAutoDelete(true);
    ASSERT_TRUE(loading->CreateDlg(dlg.GetSafeHwnd(), CRect(150, 150, 350, 350)));
    const HWND hwnd = loading->GetSafeHwnd();
    EXPECT_EQ(WS().GetWindowText(hwnd), "Loading Window");
    EXPECT_TRUE(WS().IsWindowVisible(hwnd));
    ASSERT_NE(loading->GetAnimation(), nullptr);
    EXPECT_EQ(loading->GetAnimation()->GetFrameCount(), 3);
    EXPECT_EQ(loading->GetAnimation()->GetRect().Size(), CSize(20, 20));
    // Ten frame intervals plus 5 ms give a frame counter of 10.
    ui.RunFor(LoadingWnd::kFrameMs * 10 + 5);
    EXPECT_EQ(loading->GetFrameCounter(), 10);
    // 180 ms at 100 ms a frame.
    EXPECT_EQ(loading->GetAnimation()->GetCurrentFrame(), 1);
    // The pointer moves to the close button's centre, in the loading window's client coordinates,
    // then presses and releases there. The window is then gone, and the dialog's last notification
    // carries kCloseId.
    const CPoint close = loading->GetControl(LoadingWnd::kCloseId)->GetRect().CenterPoint();
    input::MouseMove(hwnd, close);
    input::MouseButtonEvent(hwnd, MouseButton::Left, true, close);
    input::MouseButtonEvent(hwnd, MouseButton::Left, false, close);
    ui.Pump();
    EXPECT_FALSE(WS().IsWindow(hwnd));
    EXPECT_EQ(dlg.Notifications().back().id, LoadingWnd::kCloseId);
}

}  // namespace
}  // namespace quorvi
