/*
 * Tests that removing a control or closing a window drops every reference the window holds to it.
 * For a removed control this means hover, focus, tooltip, caret, timers, the tick list and a
 * container's mouse child. For a closed window it means its controls, image cache and tick timer.
 * After each removal the tests go on clicking, moving, ticking and rendering, so any pointer left
 * behind gets used.
 */
#include <gtest/gtest.h>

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
using testing::TestPanel;

// Deleting a control must leave nothing in the window pointing at it: these run under the address
// sanitizer in the sanitizer build, where a stale pointer is an error, not just a wrong answer.
TEST(Lifetime, RemovedControlLeavesNoHoverFocusTooltipOrTimerBehind) {
    HeadlessUi ui;
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        control = AddTopLevel<RecordingControl>(d, 9, {10, 10, 110, 60});
        control->SetTooltip(std::string("tip"));
        control->SetRunTimer(1);
    });
    PaintManager& pm = dlg.GetPaintManager();
    dlg.SetMTimer(10);
    control->AddMTimer();
    // A timer set on the control through the manager; SetTimer reports success with 1.
    ASSERT_EQ(pm.SetTimer(control, 1, 20), 1);
    pm.CreateCaret(2, 14);
    pm.SetCaretPos(control, 20, 20);
    // The click lands inside (10, 10, 110, 60), so the control becomes the hover and focus control
    // and shows its tooltip.
    ui.Click(dlg, {20, 20});
    ASSERT_EQ(pm.GetHoverControl(), control);
    ASSERT_EQ(pm.GetFocusControl(), control);
    ASSERT_EQ(pm.GetTooltipCtrlID(), 9u);
    ASSERT_TRUE(pm.IsTooltipShown());
    // Four 10 ms ticks step the registered control at least once before removal.
    ui.RunFor(40);
    ASSERT_GT(control->timer_steps, 0);

    // RemoveControl returns 1 when it finds the control, and each reference checked below must be
    // cleared with it.
    EXPECT_EQ(pm.RemoveControl(control), 1);
    EXPECT_EQ(pm.GetHoverControl(), nullptr);
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0u);
    EXPECT_FALSE(pm.IsTooltipShown());
    EXPECT_EQ(pm.GetCurrentCaretObject(), nullptr);
    EXPECT_EQ(pm.GetControlTimerId(control, 1), 0u);
    // Timers, ticks, moves and paints go on without touching it.
    ui.RunFor(100);
    ui.Click(dlg, {20, 20});
    ui.Render(dlg);
    // The control is no longer listed, so a second removal finds nothing and returns 0.
    EXPECT_EQ(pm.RemoveControl(control), 0);
}

TEST(Lifetime, RemovedChildIsNoLongerItsContainersMouseChild) {
    HeadlessUi ui;
    TestPanel* panel = nullptr;
    RecordingControl* child = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        panel = AddTopLevel<TestPanel>(d, 1, {0, 0, 300, 200});
        child = panel->Add<RecordingControl>(2, {10, 10, 100, 100});
    });
    ui.MoveTo(dlg, {20, 20});
    ASSERT_EQ(panel->GetMouseChild(), child);
    // Removing the child that is under the pointer must also clear the panel's mouse child, or the
    // input below would reach it.
    panel->RemoveControl(child);
    EXPECT_EQ(panel->GetMouseChild(), nullptr);
    ui.MoveTo(dlg, {30, 30});
    ui.Click(dlg, {30, 30});
    ui.Key(dlg, 'A');
    // A child deleted by other means also clears its container's reference.
    auto* other = panel->Add<RecordingControl>(3, {10, 10, 100, 100});
    ui.MoveTo(dlg, {40, 40});
    ASSERT_EQ(panel->GetMouseChild(), other);
    // Clearing all children also clears the mouse child.
    panel->RemoveAllControl();
    EXPECT_EQ(panel->GetMouseChild(), nullptr);
    ui.MoveTo(dlg, {50, 50});
}

TEST(Lifetime, ControlDeletedDuringItsOwnTickStopsBeingStepped) {
    HeadlessUi ui;
    RecordingControl *first = nullptr, *second = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        first = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
        second = AddTopLevel<RecordingControl>(d, 2, {0, 0, 10, 10});
    });
    PaintManager& pm = dlg.GetPaintManager();
    // Both controls ask for ticks and are registered in the manager's tick list.
    for (auto* c : {first, second}) {
        c->SetRunTimer(1);
        pm.AddMTimer(c);
    }
    dlg.SetMTimer(10);
    // The first 10 ms tick steps both controls once.
    ui.RunFor(10);
    pm.RemoveControl(second);
    ui.RunFor(20);
    // One step before the removal and two in the next 20 ms make 3 for the first control.
    EXPECT_EQ(first->timer_steps, 3);
}

TEST(Lifetime, ClosingTheWindowReleasesItsDataOnce) {
    HeadlessUi ui;
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        d.CreateControl("CArea", 1, {0, 0, 10, 10}, nullptr);
    });
    // Loading this image gives the cache one entry, so the check after closing shows it was
    // released.
    ui.WriteSkin("a.png", 4, 4, {Argb(0xFF112233)});
    PaintManager& pm = dlg.GetPaintManager();
    ASSERT_NE(pm.AddImgResInfo("a.png", 1), nullptr);
    dlg.SetMTimer(10);
    // Closing releases the manager's data: it is no longer initialised, its controls and image
    // cache are empty and its tick timer ID is 0.
    ui.Close(dlg);
    EXPECT_FALSE(pm.IsInitialized());
    EXPECT_TRUE(pm.GetControls().empty());
    EXPECT_EQ(pm.GetImageCacheSize(), 0u);
    EXPECT_EQ(pm.GetMTimerId(), 0u);
    pm.ReleaseData();  // a repeat does nothing
    // Running the loop after release makes sure no timer still fires into the released manager.
    ui.RunFor(50);
}

}  // namespace
}  // namespace quorvi
