/*
 * Drives MSlider and MSpinButton with clicks, drags, wheel turns and keys in a headless dialog. It
 * checks the values they hold and the notifications they send. The slider maps a pointer x along
 * its track onto values, clamps to its range and keeps following the pointer while pressed. The
 * spin button wraps at the ends of its range, accepts typed digits up to a length and repeats
 * while an arrow is held.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/controls/mspin_button.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

class ValuesTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(ValuesTest, SliderMapsTheTrackOntoItsValuesAndClamps) {
    MSlider* slider = nullptr;
    ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) { slider = Create<MSlider>(d, "MSlider", 75, {0, 0, 114, 20}); });
    ASSERT_NE(slider, nullptr);
    slider->SetMinProgress(1);
    slider->SetMaxProgress(4);
    // Travel = 114 - 14 = 100 pixels shared by 4 values: 25 each.
    struct Case {
        int x;
        int value;
    };
    // 24 is still in the first 25-pixel band and 25 starts the second; 74 is in the third and 75
    // in the fourth; points off either end clamp to 1 or 4.
    const Case cases[] = {{-20, 1}, {0, 1}, {24, 1}, {25, 2}, {74, 3}, {75, 4}, {500, 4}};
    for (const auto& c : cases) EXPECT_EQ(slider->MoveThumbPos({c.x, 10}), c.value) << c.x;
    struct Set {
        int value;
        int result;
    };
    // The return is the value held afterwards: 9 clamps to the maximum 4, -1 leaves the value at
    // 4, and 0 is raised to the minimum 1.
    const Set sets[] = {{3, 3}, {9, 4}, {-1, 4}, {0, 1}};
    for (const auto& s : sets) EXPECT_EQ(slider->SetProgress(s.value), s.result) << s.value;
}

TEST_F(ValuesTest, SliderDragReportsPositionsThenTheReleaseAndTheWheelSteps) {
    MSlider* slider = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) { slider = Create<MSlider>(d, "MSlider", 75, {0, 0, 114, 20}); });
    slider->SetMaxProgress(3);
    ui.MoveTo(dlg, {5, 10});
    ui.Press(dlg, {5, 10});
    ui.MoveTo(dlg, {30, 10});
    ui.MoveTo(dlg, {60, 10});
    ui.MoveTo(dlg, {61, 10});  // same value: nothing to report
    ui.Release(dlg, {61, 10});
    // Each change during the drag reports QN_POSCHANGED with the new value, and the release
    // reports QN_CLICKED with the final value.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{75, QN_POSCHANGED, 1, 0}, {75, QN_POSCHANGED, 2, 0},
                                                                {75, QN_CLICKED, 2, 0}}));
    dlg.ClearNotifications();
    ui.Wheel(dlg, {50, 10}, -1);  // towards the user: down
    // Three steps up from 1 would pass the maximum 3, so only two are taken and reported, each as
    // its own QN_CLICKED.
    ui.Wheel(dlg, {50, 10}, 3);
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{75, QN_CLICKED, 1, 0}, {75, QN_CLICKED, 2, 0},
                                                                {75, QN_CLICKED, 3, 0}}));
    EXPECT_EQ(slider->GetProgress(), 3);
}

// The press captures the pointer: the thumb follows a drag past the slider's ends, and past the
// edge of the panel holding it, until the button is released wherever that happens.
TEST_F(ValuesTest, SliderDragFollowsThePointerPastTheEdgesUntilTheRelease) {
    MSlider* sliders[2] = {};
    auto& dlg = ui.OpenDialog({0, 0, 400, 200}, [&](RecordingDialog& d, CRect) {
        sliders[0] = Create<MSlider>(d, "MSlider", 75, {100, 10, 214, 30});
        auto* panel = AddTopLevel<MPanel>(d, 30, {90, 60, 230, 100});
        // The second slider sits inside a panel, so the drag below also leaves the panel's bounds.
        sliders[1] = dynamic_cast<MSlider*>(panel->CreateControl("MSlider", 76, {100, 70, 214, 90}, nullptr));
    });
    for (MSlider* slider : sliders) {
        ASSERT_NE(slider, nullptr);
        SCOPED_TRACE(slider->GetControlID());
        slider->SetMinProgress(1);
        slider->SetMaxProgress(4);
        const int y = slider->GetRect().CenterPoint().y;
        dlg.ClearNotifications();
        ui.MoveTo(dlg, {150, y});
        ui.Press(dlg, {150, y});
        // Far to the right and below the slider still sets the maximum, because the press keeps
        // the pointer.
        ui.MoveTo(dlg, {390, y + 50});
        EXPECT_EQ(slider->GetProgress(), 4);
        ui.MoveTo(dlg, {5, y});
        EXPECT_EQ(slider->GetProgress(), 1);
        ui.Release(dlg, {5, y});
        // A release away from the slider still ends the drag with QN_CLICKED.
        EXPECT_EQ(dlg.CodesFrom(slider->GetControlID()).back(), QN_CLICKED);
        // Released, it no longer follows.
        ui.MoveTo(dlg, {390, y});
        EXPECT_EQ(slider->GetProgress(), 1);
    }
}

TEST_F(ValuesTest, SpinWrapsAtBothEndsAndReportsEveryChange) {
    MSpinButton* spin = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) { spin = Create<MSpinButton>(d, "MSpinButton", 654, {10, 10, 80, 34}); });
    ASSERT_NE(spin, nullptr);
    spin->SetRange(1, 10);
    spin->SetCurValue(10);
    // Up at the maximum wraps to the minimum, and down at the minimum wraps to the maximum.
    ui.Click(dlg, spin->GetUpRect().CenterPoint());
    EXPECT_EQ(spin->GetCurValue(), 1);
    ui.Click(dlg, spin->GetDownRect().CenterPoint());
    EXPECT_EQ(spin->GetCurValue(), 10);
    EXPECT_EQ(dlg.CodesFrom(654), (std::vector<UINT>{QN_SPINCHANGED, QN_SPINCHANGED}));
    // SetCurValue clamps and says nothing; a range the wrong way round is refused.
    spin->SetCurValue(50);
    EXPECT_EQ(spin->GetCurValue(), 10);
    // A refused range returns 0 and sends nothing, as the unchanged count of two shows.
    EXPECT_EQ(spin->SetRange(9, 3), 0);
    EXPECT_EQ(dlg.CodesFrom(654).size(), 2u);
}

TEST_F(ValuesTest, SpinTypedDigitsAppendWithinTheLimit) {
    MSpinButton* spin = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) { spin = Create<MSpinButton>(d, "MSpinButton", 654, {10, 10, 80, 34}); });
    spin->SetRange(0, 255);
    // At most three digits can be typed.
    spin->SetLimitLength(3);
    dlg.SetFocusControl(spin);
    struct Case {
        UINT key;
        int value;
    };
    const Case cases[] = {
        {'2', 2}, {'5', 25}, {'5', 255},  // appended
        {'3', 3},                          // 2553 has four digits: the digit alone
        {'0', 30}, {'0', 0},               // 300 is above the maximum: wraps to the minimum
        {VK_UP, 1}, {VK_DOWN, 0}, {VK_DOWN, 255},
    };
    for (const auto& c : cases) {
        ui.Key(dlg, c.key);
        EXPECT_EQ(spin->GetCurValue(), c.value) << c.key;
    }
    // Each key, digit or arrow, sends exactly one notification.
    EXPECT_EQ(dlg.CodesFrom(654).size(), std::size(cases));
}

TEST_F(ValuesTest, HeldArrowRepeats) {
    MSpinButton* spin = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) { spin = Create<MSpinButton>(d, "MSpinButton", 654, {10, 10, 80, 34}); });
    spin->SetRange(0, 100);
    const CPoint up = spin->GetUpRect().CenterPoint();
    ui.MoveTo(dlg, up);
    ui.Press(dlg, up);
    EXPECT_EQ(spin->GetCurValue(), 1);
    // The first repeat comes after kRepeatDelayMs and then one every kRepeatIntervalMs; within the
    // delay plus two intervals, with 5 ms to spare, three repeats add to the press's step, giving
    // 4.
    ui.RunFor(MSpinButton::kRepeatDelayMs + 2 * MSpinButton::kRepeatIntervalMs + 5);
    EXPECT_EQ(spin->GetCurValue(), 4);
    ui.Release(dlg, up);
    // After the release no more repeats come, however long time runs.
    ui.RunFor(1000);
    EXPECT_EQ(spin->GetCurValue(), 4);
}

}  // namespace
}  // namespace quorvi
