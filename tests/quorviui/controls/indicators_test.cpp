/*
 * Checks the progress bar, level cells, GIF and sliding pictures, battery, device list and
 * sensitivity entries in headless dialogs. Each test opens a dialog whose callback creates
 * controls with an id and a rectangle. It then calls setters and reads getters, rendered pixels or
 * the dialog's recorded notifications. Timed behaviour uses a 10 ms dialog timer set with
 * SetMTimer and advances virtual time with RunFor, often 5 ms past a tick, so each run covers a
 * known number of ticks.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/battery_ctrl.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cslider_picture.h"
#include "quorviui/controls/dpi_control.h"
#include "quorviui/controls/mlevel_ctrl.h"
#include "quorviui/controls/mpicture.h"
#include "quorviui/controls/mprogress.h"
#include "quorviui/core/notifications.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/test_gif.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

// Colours used as frames or fills of generated images and matched against rendered pixels.
const Argb kRed(0xFFFF0000), kGreen(0xFF00FF00), kBlue(0xFF0000FF);

class IndicatorsTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(IndicatorsTest, ProgressClampsAndIgnoresBadValues) {
    MProgress* progress = nullptr;
    ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        progress = Create<MProgress>(d, "MProgress", 3, {0, 0, 100, 20});
    });
    ASSERT_NE(progress, nullptr);
    struct Case {
        int set;
        int expected;
    };
    // SetProgress returns the value it leaves in place: 150 clamps to the maximum 100, while -1 is
    // ignored and returns the previous 100 instead of clamping to 0.
    const Case cases[] = {{40, 40}, {150, 100}, {-1, 100}, {0, 0}, {100, 100}};
    for (const auto& c : cases) EXPECT_EQ(progress->SetProgress(c.set), c.expected) << c.set;
    // At 100 of 100 the done part spans the whole 100-pixel width.
    EXPECT_EQ(progress->GetDoneWidth(), 100);
    // A maximum below 1 would divide by zero and is refused; a lower one pulls the value down.
    EXPECT_EQ(progress->SetMaxProgress(0), 0);
    EXPECT_EQ(progress->SetMaxProgress(50), 1);
    EXPECT_EQ(progress->GetProgress(), 50);
    // Once disabled, SetProgress ignores the new 10 and returns the current 50.
    progress->SetEnabled(0);
    EXPECT_EQ(progress->SetProgress(10), 50);
    // The caption: title, value and a percent sign only when the maximum is 100.
    progress->SetTitle("Done ");
    progress->EnableShowText(1);
    EXPECT_EQ(progress->GetCaptionText(), "Done 50");
    progress->SetMaxProgress(100);
    EXPECT_EQ(progress->GetCaptionText(), "Done 50%");
}

TEST_F(IndicatorsTest, ProgressBusyAnimationStepsEveryThirdTickAndWraps) {
    MProgress* progress = nullptr;
    ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        progress = Create<MProgress>(d, "MProgress", 3, {0, 0, 100, 20});
        d.SetMTimer(10);
    });
    progress->SetMaxProgress(10);
    // At 35 ms three ticks have passed, which make one step from 8 to 9. The next three ticks make
    // one more step, and the value wraps to 0 instead of showing 10.
    progress->SetRun(1, 8);
    // Ticks every 10 ms; the extra 5 ms keeps clear of the tick times.
    ui.RunFor(35);
    EXPECT_EQ(progress->GetProgress(), 9);
    ui.RunFor(30);
    EXPECT_EQ(progress->GetProgress(), 0);
    // Stopping freezes the value, so 300 ms of ticks leave it at 0.
    progress->SetRun(0, 0);
    ui.RunFor(300);
    EXPECT_EQ(progress->GetProgress(), 0);
}

TEST_F(IndicatorsTest, PlainProgressBarFillsItsBottomLine) {
    MProgress* progress = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        // The bar is 100 pixels wide from x 10, and y 28 lies on its bottom line.
        progress = Create<MProgress>(d, "MProgress", 3, {10, 10, 110, 30});
    });
    progress->SetProgress(50);
    const Argb done = ui.PixelAt(dlg, {20, 28}), left = ui.PixelAt(dlg, {100, 28});
    EXPECT_NE(done, left);
    // Half of 100 pixels from x 10 ends at 60, so x 59 is done and x 61 is not; the column at 60
    // itself is left unchecked.
    EXPECT_EQ(ui.PixelAt(dlg, {59, 28}), done);
    EXPECT_EQ(ui.PixelAt(dlg, {61, 28}), left);
}

TEST_F(IndicatorsTest, LevelClampsToItsRangeAndAClickChoosesACell) {
    MLevelCtrl* level = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 100}, [&](RecordingDialog& d, CRect) {
        level = Create<MLevelCtrl>(d, "MLevelCtrl", 8, {0, 0, 320, 20});
    });
    ASSERT_NE(level, nullptr);
    // SetLevelValue returns the stored value: 20 clamps to 15, the last of the 16 cells, and -3
    // clamps to 0.
    EXPECT_EQ(level->SetLevelValue(20), 15);
    EXPECT_EQ(level->SetLevelValue(-3), 0);
    EXPECT_EQ(level->GetCellCount(), 16);
    // (320 - 16 x 5) / 16 = 15 wide, 5 apart, 12 high.
    EXPECT_EQ(level->GetCellRect(0), CRect(0, 0, 15, 12));
    // Cell 2 starts at 2 x (15 + 5) = 40 and is 15 wide.
    EXPECT_EQ(level->GetCellRect(2), CRect(40, 0, 55, 12));
    ui.Click(dlg, level->GetCellRect(4).CenterPoint());
    EXPECT_EQ(level->GetLevelValue(), 4);
    // The click report carries the chosen cell 4.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{8, QN_CLICKED, 4, 0}}));
    // The same cell again changes nothing and says nothing; a gap is no cell.
    ui.Click(dlg, level->GetCellRect(4).CenterPoint());
    // x 17 lies in the gap between cell 0 (0 to 15) and cell 1 (20 to 35).
    ui.Click(dlg, {17, 5});
    EXPECT_EQ(dlg.Notifications().size(), 1u);
    // A first bound above the second returns 0; 5 to 9 is accepted and raises the level from 4 to
    // 5.
    EXPECT_EQ(level->SetRangeValue(5, 2), 0);
    EXPECT_EQ(level->SetRangeValue(5, 9), 1);
    EXPECT_EQ(level->GetLevelValue(), 5);
}

TEST_F(IndicatorsTest, SingleFrameGifCannotBeStartedAndAnAnimationStepsEveryFifthTick) {
    // The GIFs are written into the skin folder so SetImage can load them by file name.
    testing::WriteGif(ui.SkinFolder() + "one.gif", 4, 4, {kRed});
    testing::WriteGif(ui.SkinFolder() + "three.gif", 4, 4, {kRed, kGreen, kBlue});
    CGifPicture *still = nullptr, *anim = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        still = Create<CGifPicture>(d, "CGifPicture", 1, {0, 0, 4, 4});
        anim = Create<CGifPicture>(d, "CGifPicture", 2, {10, 0, 14, 4});
        d.SetMTimer(10);
    });
    ASSERT_EQ(still->SetImage("one.gif"), 1);
    ASSERT_EQ(anim->SetImage("three.gif"), 1);
    EXPECT_EQ(still->IsAnimate(), 0);
    // A single-frame GIF cannot be started: SetRunState returns 0 and IsAnimate stays 0.
    EXPECT_EQ(still->SetRunState(1, 0), 0);
    EXPECT_EQ(anim->IsAnimate(), 1);
    ASSERT_EQ(anim->SetRunState(1, 1), 1);
    // Right after starting, the second frame's green is shown.
    EXPECT_EQ(ui.PixelAt(dlg, {11, 1}), kGreen);
    // Ticks at 10 to 40 ms leave frame 1; the fifth tick, at 50 ms, moves to frame 2.
    ui.RunFor(45);  // four ticks
    EXPECT_EQ(anim->GetCurrentFrame(), 1);
    ui.RunFor(10);
    EXPECT_EQ(anim->GetCurrentFrame(), 2);
    EXPECT_EQ(ui.PixelAt(dlg, {11, 1}), kBlue);
    // Five more ticks take the three-frame GIF past frame 2 back to 0.
    ui.RunFor(50);
    EXPECT_EQ(anim->GetCurrentFrame(), 0);  // wrapped
    // Stopped with a second argument of 1, the frame reads 1 and stays there through 200 ms of
    // ticks.
    anim->SetRunState(0, 1);
    ui.RunFor(200);
    EXPECT_EQ(anim->GetCurrentFrame(), 1);
}

TEST_F(IndicatorsTest, GifWithMouseMoveActiveRunsOnlyUnderThePointer) {
    testing::WriteGif(ui.SkinFolder() + "three.gif", 4, 4, {kRed, kGreen, kBlue});
    CGifPicture* anim = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        anim = Create<CGifPicture>(d, "CGifPicture", 2, {10, 10, 50, 50});
        d.SetMTimer(10);
    });
    anim->SetImage("three.gif");
    // With mouse-move activation the started animation holds frame 0 until the pointer is over it.
    anim->SetMouseMoveActive(true);
    anim->SetRunState(1, 0);
    ui.RunFor(100);
    EXPECT_EQ(anim->GetCurrentFrame(), 0);
    ui.MoveTo(dlg, {20, 20});
    // With the pointer inside (10, 10)-(50, 50), 55 ms give five ticks and one step.
    ui.RunFor(55);
    EXPECT_EQ(anim->GetCurrentFrame(), 1);
    // Moving the pointer out freezes the frame at 1.
    ui.MoveTo(dlg, {150, 80});
    ui.RunFor(100);
    EXPECT_EQ(anim->GetCurrentFrame(), 1);
}

TEST_F(IndicatorsTest, PictureShowModesAndTheSlidingReveal) {
    ui.WriteSkin("pic.png", 10, 10, {kRed});
    MPicture* natural = nullptr;
    CSliderPicture* slide = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        natural = Create<MPicture>(d, "MPicture", 1, {0, 0, 40, 40});
        slide = Create<CSliderPicture>(d, "CSliderPicture", 2, {100, 0, 200, 40});
        d.SetMTimer(10);
    });
    natural->SetImage("pic.png", 1);
    EXPECT_EQ(ui.PixelAt(dlg, {5, 5}), kRed);
    const Argb background = ui.PixelAt(dlg, {30, 30});
    EXPECT_NE(background, kRed);
    // Stretch scales the 10 by 10 image over the 40 by 40 rectangle, so (30, 30), background a
    // moment ago, turns red.
    natural->SetShowMode(SHOW_MODE_STRETCH, 2);
    EXPECT_EQ(ui.PixelAt(dlg, {30, 30}), kRed);
    // Revealed from the right edge by a hundredth of the width per tick.
    slide->SetImage("pic.png", 1);
    slide->SetShowMode(SHOW_MODE_STRETCH, 0);
    slide->SetRun(1, SLIDER_MODE_RIGHT);
    // The reveal starts empty at the right edge, x 200.
    EXPECT_EQ(slide->GetRevealRect(), CRect(200, 0, 200, 40));
    ui.RunFor(305);  // thirty ticks
    // Thirty ticks at one pixel of the 100-pixel width each move the left edge from 200 to 170, so
    // x 190 is red and x 120 not yet.
    EXPECT_EQ(slide->GetRevealRect(), CRect(170, 0, 200, 40));
    EXPECT_EQ(ui.PixelAt(dlg, {190, 20}), kRed);
    EXPECT_NE(ui.PixelAt(dlg, {120, 20}), kRed);
    ui.RunFor(1000);
    // After a hundred ticks the reveal is complete and the run stops by itself.
    EXPECT_EQ(slide->GetRevealed(), 100);
    EXPECT_EQ(slide->IsRunning(), 0);
}

TEST_F(IndicatorsTest, BatteryKeepsItsLevelInRange) {
    BatteryCtrl* battery = nullptr;
    ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        battery = Create<BatteryCtrl>(d, "BatteryCtrl", 46, {0, 0, 100, 24});
        d.SetMTimer(10);
    });
    ASSERT_NE(battery, nullptr);
    // SetBatteryInfo keeps the level within 0 to 100.
    battery->SetBatteryInfo(140, 0);
    EXPECT_EQ(battery->GetBatteryLevel(), 100);
    battery->SetBatteryInfo(-5, 0);
    EXPECT_EQ(battery->GetBatteryLevel(), 0);
    // Icon files that do not exist make SetBatteryIcon return 0.
    EXPECT_EQ(battery->SetBatteryIcon("icon/absent.png", "icon/absent2.png"), 0);
    // While charging the fill sweeps up from the level and starts again.
    battery->SetBatteryInfo(60, 1);
    // Four sweep steps take the shown fill from 60 to 100, so each step adds 10; one step more
    // starts again at the level 60.
    ui.RunFor(BatteryCtrl::kTicksPerSweepStep * 10 * 4 + 5);
    EXPECT_EQ(battery->GetShownLevel(), 100);
    ui.RunFor(BatteryCtrl::kTicksPerSweepStep * 10);
    EXPECT_EQ(battery->GetShownLevel(), 60);
}

TEST_F(IndicatorsTest, DeviceListTracksStatesAndAPressChoosesTheModel) {
    CDeviceCtrl* devices = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 300}, [&](RecordingDialog& d, CRect) {
        devices = Create<CDeviceCtrl>(d, "CDeviceCtrl", 56, {10, 10, 310, 290});
    });
    ASSERT_NE(devices, nullptr);
    // AddDevice returns the index of the new entry.
    EXPECT_EQ(devices->AddDevice("M100", 0, 0, 201, 0), 0);
    EXPECT_EQ(devices->AddDevice("M200", 0, 0, 202, 0), 1);
    EXPECT_EQ(devices->AddDevice("M300", 0, 0, 150, 1), 2);
    EXPECT_EQ(devices->GetDevices()[2].state, 2);
    EXPECT_EQ(devices->GetCurDeviceType(), 0);
    // SetDeviceState finds the device by its type: 202 exists and returns 1, 999 does not and
    // returns 0. The current type then follows the device set to 1.
    EXPECT_EQ(devices->SetDeviceState(202, 1), 1);
    EXPECT_EQ(devices->SetDeviceState(999, 1), 0);
    EXPECT_EQ(devices->GetCurDeviceType(), 202);
    EXPECT_EQ(devices->GetConnectCount(), 1);
    // The owner reads the chosen model's type as soon as the press arrives.
    ui.Click(dlg, devices->GetDevices()[0].rect.CenterPoint());
    // The press reports row 0, and the current type has already moved to that row's 201.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{56, QN_PRESSED, 0, 0}}));
    EXPECT_EQ(devices->GetCurDeviceType(), 201);
    // ResetAllState clears both the connected count and the current type.
    devices->ResetAllState();
    EXPECT_EQ(devices->GetConnectCount(), 0);
    EXPECT_EQ(devices->GetCurDeviceType(), 0);
    devices->ClearList();
    EXPECT_TRUE(devices->GetDevices().empty());
}

TEST_F(IndicatorsTest, SensitivityEntriesGroupLikeRadioButtonsAndRelayTheirParts) {
    DPIControl *first = nullptr, *second = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        first = AddTopLevel<DPIControl>(d, 20, {10, 10, 200, 40});
        second = AddTopLevel<DPIControl>(d, 21, {10, 50, 200, 80});
    });
    // The shared group name "dpi" makes the two entries exclusive, so checking one unchecks the
    // other.
    first->SetGroupName("dpi");
    second->SetGroupName("dpi");
    first->SetDPIValue(800);
    first->SetCheck(1);
    ui.Click(dlg, {15, 65});  // the second entry's check box
    EXPECT_EQ(second->GetCheck(), 1);
    EXPECT_EQ(first->GetCheck(), 0);
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{21, QN_CLICKED, 0, 2}}));
    // Clicking it again keeps it checked, as a radio button does.
    ui.Click(dlg, {15, 65});
    EXPECT_EQ(second->GetCheck(), 1);
    // The colour button's press and click come through as the entry's as well.
    dlg.ClearNotifications();
    // ColorRef 0x00FF00 paints the swatch as the Argb pixel 0xFF00FF00.
    second->SetColor(ColorRef(0x00FF00));
    EXPECT_EQ(second->GetColor(), ColorRef(0x00FF00));
    EXPECT_EQ(ui.PixelAt(dlg, second->GetSwatchRect().CenterPoint()), Argb(0xFF00FF00));
    ui.Click(dlg, second->GetSwatchRect().CenterPoint());
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{21, QN_PRESSED, 0, 2}, {21, QN_CLICKED, 0, 2}}));
    // ResetGroupCheck clears the entry's check.
    second->ResetGroupCheck();
    EXPECT_EQ(second->GetCheck(), 0);
}

}  // namespace
}  // namespace quorvi
