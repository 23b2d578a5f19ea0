/*
 * Exercises the library's button family in headless dialogs: hover, press and disabled states,
 * skin frames drawn per state, check, radio and icon groups, the switch, the countdown timer
 * button, and the upgrade badge and download tint. Each test opens its own dialog and creates its
 * controls in the create callback, then drives them with pointer moves, presses, keys and timed
 * runs. The tests read the outcome from the notifications the dialog records, the control's
 * getters and rendered pixels. Frame order is normal, hover, pressed, disabled, and checked
 * buttons add 4 to that index.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/cicon_button.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/cswitch_button.h"
#include "quorviui/controls/ctext_button.h"
#include "quorviui/controls/ctimer_button.h"
#include "quorviui/controls/download_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/upgrade_button.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

class ButtonsTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(ButtonsTest, ButtonStatesFollowThePointerAndTheClickCycle) {
    MButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        button = Create<MButton>(d, "MButton", 5, {10, 10, 110, 40}, "Apply");
    });
    ASSERT_NE(button, nullptr);
    ui.MoveTo(dlg, {20, 20});
    // Moving over the button is enough to reach hover, with no press needed.
    EXPECT_EQ(button->GetState(), MButton::kStateHover);
    EXPECT_EQ(WindowSystem::Instance().GetCursor(), CursorKind::Hand);
    ui.Press(dlg, {20, 20});
    EXPECT_EQ(button->GetState(), MButton::kStatePressed);
    ui.Release(dlg, {20, 20});
    EXPECT_EQ(button->GetState(), MButton::kStateHover);
    // A full click records QN_PRESSED on the press and QN_CLICKED on the release, in that order.
    EXPECT_EQ(dlg.CodesFrom(5), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    ui.MoveTo(dlg, {200, 150});
    EXPECT_EQ(button->GetState(), MButton::kStateNormal);
    EXPECT_EQ(WindowSystem::Instance().GetCursor(), CursorKind::Arrow);
    // Disabled it shows frame 3 and ignores presses.
    button->SetEnabled(0);
    EXPECT_EQ(button->GetState(), MButton::kStateDisabled);
    dlg.ClearNotifications();
    ui.Click(dlg, {20, 20});
    EXPECT_TRUE(dlg.Notifications().empty());
    button->SetEnabled(1);
    // Re-enabling returns the button to normal, not to whatever state it had before it was
    // disabled.
    EXPECT_EQ(button->GetState(), MButton::kStateNormal);
}

TEST_F(ButtonsTest, ButtonDrawsTheFrameOfItsState) {
    const Argb frames[] = {Argb(0xFF102030), Argb(0xFF405060), Argb(0xFF708090), Argb(0xFF203040)};
    // Frames taller than the two 10-pixel margins, so the stretched middle has a source row.
    ui.WriteSkin("button.png", 40, 30, {frames[0], frames[1], frames[2], frames[3]});
    MButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        button = Create<MButton>(d, "MButton", 5, {10, 10, 90, 50});
        // SetImage returns 1 when the skin loads. The 4 is the number of frames in the picture.
        EXPECT_EQ(button->SetImage("button.png", 4), 1);
    });
    const CPoint middle(50, 30);
    // With no pointer over it, the middle of the stretched button shows frame 0.
    EXPECT_EQ(ui.PixelAt(dlg, middle), frames[0]);
    ui.MoveTo(dlg, middle);
    EXPECT_EQ(ui.PixelAt(dlg, middle), frames[1]);
    ui.Press(dlg, middle);
    EXPECT_EQ(ui.PixelAt(dlg, middle), frames[2]);
    ui.Release(dlg, middle);
    button->SetEnabled(0);
    // Disabling alone is enough to redraw the button with the fourth frame.
    EXPECT_EQ(ui.PixelAt(dlg, middle), frames[3]);
    // A missing skin is refused and the old one stays.
    EXPECT_EQ(button->SetImage("missing.png", 4), 0);
    EXPECT_EQ(button->GetImagePath(), "button.png");
}

TEST_F(ButtonsTest, HelpButtonReportsNothingAndTextButtonDrawsItsStateColour) {
    CHelpButton* help = nullptr;
    CTextButton* text = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        help = Create<CHelpButton>(d, "CHelpButton", 1, {10, 10, 40, 40});
        text = Create<CTextButton>(d, "CTextButton", 2, {100, 10, 290, 60}, "IIIIIIIIIIIIII");
    });
    ASSERT_NE(help, nullptr);
    ASSERT_NE(text, nullptr);
    // The click lands on the help button at (10, 10)-(40, 40) and records nothing.
    ui.Click(dlg, {20, 20});
    EXPECT_TRUE(dlg.Notifications().empty());
    // The four colours are, in order, for the normal, hover, pressed and disabled states; the test
    // checks the first two.
    text->SetTextButtonColor(Argb(0xFFFF0000), Argb(0xFF00FF00), Argb(0xFF0000FF), Argb(0xFF808080));
    // Text edges are blended with the background: a pixel counts when one channel clearly leads.
    auto has_ink = [&](auto channel_of) {
        const Surface pixels = ui.Render(dlg);
        for (int x = 100; x < 290; ++x)
            for (int y = 10; y < 60; ++y) {
                const Argb p = pixels.GetPixel(x, y);
                // A channel leads when it is above 120 and larger than the sum of the other two.
                // For example, a blended (200, 60, 50) counts as red ink.
                const int lead = channel_of(p), others = p.R() + p.G() + p.B() - lead;
                if (lead > 120 && lead > others) return true;
            }
        return false;
    };
    auto red = [](Argb p) { return int(p.R()); };
    auto green = [](Argb p) { return int(p.G()); };
    EXPECT_TRUE(has_ink(red));
    ui.MoveTo(dlg, {150, 30});
    EXPECT_TRUE(has_ink(green));
    // Once hovered, no red stroke is left anywhere in the button's rectangle.
    EXPECT_FALSE(has_ink(red));
}

TEST_F(ButtonsTest, CheckButtonPressedDraggedOutsideAndReleasedThereStaysAsItWas) {
    CCheckButton* check = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        check = Create<CCheckButton>(d, "CCheckButton", 7, {10, 10, 150, 40}, "Check");
    });
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsTabStop());
    ui.MoveTo(dlg, {20, 20});
    ui.Press(dlg, {20, 20});
    // State 2 is the pressed frame of an unchecked box.
    EXPECT_EQ(check->GetState(), 2);
    ui.MoveTo(dlg, {250, 150});
    ui.Release(dlg, {250, 150});
    EXPECT_EQ(check->GetCheck(), 0);
    // Releasing outside the box drops it back to state 0 with the check unchanged.
    EXPECT_EQ(check->GetState(), 0);
    EXPECT_TRUE(dlg.Notifications().empty());
    // A real click toggles and reports 2 (0, 0); the checked look is frames 4-7.
    ui.Click(dlg, {20, 20});
    EXPECT_EQ(check->GetCheck(), 1);
    // State 5 is 4 for checked plus 1 for hover, because the pointer is still over the box.
    EXPECT_EQ(check->GetState(), 5);
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{7, QN_CLICKED, 0, 0}}));
    ui.Click(dlg, {20, 20});
    EXPECT_EQ(check->GetCheck(), 0);
}

TEST_F(ButtonsTest, CheckButtonSpaceTogglesOnlyWhileFocusedAndDisabledIgnoresSetCheck) {
    CCheckButton* check = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        check = Create<CCheckButton>(d, "CCheckButton", 7, {10, 10, 150, 40}, "Check");
    });
    ui.MoveTo(dlg, {20, 20});
    // The pointer hovers the box, but without focus Space does nothing.
    ui.Key(dlg, VK_SPACE);
    EXPECT_TRUE(dlg.Notifications().empty());
    dlg.SetFocusControl(check);
    EXPECT_TRUE(check->IsFocused());
    ui.Key(dlg, VK_SPACE);
    // QN_CHECKKEY carries the new check state in the LPARAM, here 1.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{7, QN_CHECKKEY, 0, 1}}));
    ui.Key(dlg, VK_SPACE, {true, false, false});  // Shift+Space is not Space
    EXPECT_EQ(dlg.Notifications().size(), 1u);
    // The hot key toggles without focus.
    dlg.SetFocusControl(nullptr);
    check->SetHotKey('K', 0);
    ui.Key(dlg, 'K');
    // The hot key toggles the box from 1 back to 0, and the LPARAM shows 0.
    EXPECT_EQ(dlg.Notifications().back(), (Notification{7, QN_CHECKKEY, 0, 0}));
    // SetCheck does not notify, and a disabled box keeps its check.
    dlg.ClearNotifications();
    EXPECT_EQ(check->SetCheck(1), 1);
    check->SetEnabled(0);
    // While disabled, SetCheck returns the unchanged check of 1.
    EXPECT_EQ(check->SetCheck(0), 1);
    // State 7 is 4 for checked plus 3 for disabled.
    EXPECT_EQ(check->GetState(), 7);
    EXPECT_TRUE(dlg.Notifications().empty());
}

TEST_F(ButtonsTest, RadioButtonsGroupByParentClassAndGroupName) {
    CRadioButton *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *plain1 = nullptr, *plain2 = nullptr;
    CCheckButton* check = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 300}, [&](RecordingDialog& d, CRect) {
        a1 = Create<CRadioButton>(d, "CRadioButton", 1, {10, 10, 100, 30}, "a1");
        a2 = Create<CRadioButton>(d, "CRadioButton", 2, {10, 40, 100, 60}, "a2");
        b1 = Create<CRadioButton>(d, "CRadioButton", 3, {10, 70, 100, 90}, "b1");
        plain1 = Create<CRadioButton>(d, "CRadioButton", 4, {200, 10, 300, 30}, "p1");
        plain2 = Create<CRadioButton>(d, "CRadioButton", 5, {200, 40, 300, 60}, "p2");
        check = Create<CCheckButton>(d, "CCheckButton", 6, {200, 70, 300, 90}, "c");
    });
    a1->SetGroupName("a");
    a2->SetGroupName("a");
    b1->SetGroupName("b");
    EXPECT_EQ(a1->GetClassName(), std::string("RadioButton"));
    // A radio button reports its own class name and is not counted as a QControl.
    EXPECT_EQ(a1->IsClass("QControl"), 0);
    // The static_cast relies on CRadioButton deriving from CCheckButton, so both kinds can be
    // checked through one loop.
    for (CCheckButton* c : {static_cast<CCheckButton*>(a1), static_cast<CCheckButton*>(b1),
                            static_cast<CCheckButton*>(plain1), check})
        c->SetCheck(1);
    // Checking a2 by mouse clears a1 only: b1 is another group, plain ones have no group name, and
    // a check box is another class.
    ui.Click(dlg, {20, 50});
    EXPECT_EQ(a2->GetCheck(), 1);
    EXPECT_EQ(a1->GetCheck(), 0);
    EXPECT_EQ(b1->GetCheck(), 1);
    EXPECT_EQ(plain1->GetCheck(), 1);
    EXPECT_EQ(check->GetCheck(), 1);
    // The nameless ones form one group.
    plain2->SetCheck(1);
    // Programmatic SetCheck also clears the rest of the group, not only a mouse click.
    EXPECT_EQ(plain1->GetCheck(), 0);
    // Clicking a checked radio button reports again and keeps it checked.
    dlg.ClearNotifications();
    ui.Click(dlg, {20, 50});
    EXPECT_EQ(a2->GetCheck(), 1);
    // A radio button records only QN_CLICKED for a click, with no QN_PRESSED before it.
    EXPECT_EQ(dlg.CodesFrom(2), std::vector<UINT>{QN_CLICKED});
    // The look alone leaves the group as it is; ResetGroupCheck clears all of it.
    a1->SetControlCheck(1);
    EXPECT_EQ(a2->GetCheck(), 1);
    a1->ResetGroupCheck();
    EXPECT_EQ(a1->GetCheck(), 0);
    EXPECT_EQ(a2->GetCheck(), 0);
    EXPECT_EQ(b1->GetCheck(), 1);
}

TEST_F(ButtonsTest, SwitchTogglesOnClickAndSpaceAndReportsTheNewState) {
    CSwitchButton* toggle = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        toggle = Create<CSwitchButton>(d, "CSwitchButton", 9, {10, 10, 60, 40});
    });
    ASSERT_NE(toggle, nullptr);
    ui.Click(dlg, {20, 20});
    ui.Click(dlg, {20, 20});
    dlg.SetFocusControl(toggle);
    ui.Key(dlg, VK_SPACE);
    // Each toggle reports QN_CLICKED with the new state in the LPARAM: on, off, on.
    EXPECT_EQ(dlg.Notifications(),
              (std::vector<Notification>{{9, QN_CLICKED, 0, 1}, {9, QN_CLICKED, 0, 0}, {9, QN_CLICKED, 0, 1}}));
    // Its two skins: off and on.
    ui.WriteSkin("off.png", 30, 20, {Argb(0xFF111111), Argb(0xFF222222), Argb(0xFF333333), Argb(0xFF444444)});
    ui.WriteSkin("on.png", 30, 20, {Argb(0xFFAA0000), Argb(0xFFBB0000), Argb(0xFFCC0000), Argb(0xFFDD0000)});
    ASSERT_EQ(toggle->SetImage("off.png", "on.png", 4), 1);
    // Moving the pointer away leaves frame 0 of the current skin to be drawn.
    ui.MoveTo(dlg, {150, 80});
    // After three toggles the switch is on, so frame 0 of on.png shows.
    EXPECT_EQ(ui.PixelAt(dlg, {15, 25}), Argb(0xFFAA0000));
    toggle->SetCheck(0);
    EXPECT_EQ(ui.PixelAt(dlg, {15, 25}), Argb(0xFF111111));
    // One missing skin is enough for SetImage to fail with 0.
    EXPECT_EQ(toggle->SetImage("off.png", "absent.png", 4), 0);
}

TEST_F(ButtonsTest, TimerButtonCountsDownTenSecondsThenClicksOnce) {
    CTimerButton* timer = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        timer = Create<CTimerButton>(d, "CTimerButton", 4, {10, 10, 150, 40}, "Apply");
        d.SetMTimer(10);
    });
    ASSERT_NE(timer, nullptr);
    // The timer button's skin is read as four frames.
    EXPECT_EQ(timer->GetFrameSize(), 4);
    timer->SetRun(1);
    std::vector<int> shown;
    // Ticks of 100 ms for 110 rounds run 11 seconds. Each distinct remaining second is recorded
    // once while the button runs, so the last second is followed by the click that stops it.
    for (int i = 0; i < 110; ++i) {
        if (timer->IsRun() && (shown.empty() || shown.back() != timer->GetRemainingSeconds()))
            shown.push_back(timer->GetRemainingSeconds());
        ui.RunFor(100);
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The countdown ends with a single QN_CLICKED and no QN_PRESSED.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{4, QN_CLICKED, 0, 0}}));
    EXPECT_FALSE(timer->IsRun());
}

TEST_F(ButtonsTest, TimerButtonClickStopsItAndDisabledOneDoesNotStart) {
    CTimerButton* timer = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        timer = Create<CTimerButton>(d, "CTimerButton", 4, {10, 10, 150, 40}, "Apply");
        d.SetMTimer(10);
    });
    timer->SetRun(1);
    ui.RunFor(3000);
    // A click 3 seconds in stops the countdown.
    ui.Click(dlg, {20, 20});
    ui.RunFor(12000);
    // The 12 seconds that follow add no second QN_CLICKED, so only the click's own pair is
    // recorded.
    EXPECT_EQ(dlg.CodesFrom(4), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    timer->SetEnabled(0);
    // SetRun returns 0 and does not start while the button is disabled.
    EXPECT_EQ(timer->SetRun(1), 0);
}

TEST_F(ButtonsTest, UpgradeBadgeAndDownloadProgressAreDrawn) {
    UpgradeButton* upgrade = nullptr;
    DownloadButton* download = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        upgrade = AddTopLevel<UpgradeButton>(d, 1, {10, 10, 110, 50}, "Update");
        download = AddTopLevel<DownloadButton>(d, 2, {150, 10, 250, 50}, "Get");
    });
    // The point is 13 pixels left of the button's right edge and 8 below its top.
    const CPoint badge(110 - 13, 10 + 8);  // inside the circle, left of its "1"
    const Argb before = ui.PixelAt(dlg, badge);
    upgrade->SetUpgradeStatus(1);
    // Status 1 draws the badge over that pixel, and status 0 restores what was there before.
    EXPECT_EQ(ui.PixelAt(dlg, badge), UpgradeButton::kBadgeColour);
    upgrade->SetUpgradeStatus(0);
    EXPECT_EQ(ui.PixelAt(dlg, badge), before);
    // The tint covers the part done only; the value is kept within 0 .. 100.
    const Argb untouched = ui.PixelAt(dlg, {245, 45});
    download->SetDownloadProcess(50);
    // At 50 percent, the left end of the 150-250 button is tinted and the right end is not.
    EXPECT_NE(ui.PixelAt(dlg, {160, 45}), untouched);
    EXPECT_EQ(ui.PixelAt(dlg, {245, 45}), untouched);
    download->SetDownloadProcess(250);
    // A value of 250 is clamped down to 100.
    EXPECT_EQ(download->GetDownloadProcess(), 100);
}

TEST_F(ButtonsTest, IconButtonsCheckLikeRadioButtonsWithinTheirGroup) {
    CIconButton *a = nullptr, *b = nullptr, *loose = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        a = Create<CIconButton>(d, "CIconButton", 1, {10, 10, 60, 60});
        b = Create<CIconButton>(d, "CIconButton", 2, {70, 10, 120, 60});
        loose = Create<CIconButton>(d, "CIconButton", 3, {130, 10, 180, 60});
    });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetClassName(), std::string("IconButton"));
    a->SetGroupName("nav");
    b->SetGroupName("nav");
    // Within a named group, a click checks an icon button.
    ui.Click(dlg, {20, 20});
    EXPECT_EQ(a->GetCheck(), 1);
    ui.Click(dlg, {80, 20});
    EXPECT_EQ(b->GetCheck(), 1);
    EXPECT_EQ(a->GetCheck(), 0);
    // Button b records the usual QN_PRESSED and QN_CLICKED pair, unlike a radio button's lone
    // QN_CLICKED.
    EXPECT_EQ(dlg.CodesFrom(2), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    // Without a group a click does not check it.
    ui.Click(dlg, {140, 20});
    EXPECT_EQ(loose->GetCheck(), 0);
    // ResetGroupCheck clears the checked member of b's group.
    b->ResetGroupCheck();
    EXPECT_EQ(b->GetCheck(), 0);
}

}  // namespace
}  // namespace quorvi
