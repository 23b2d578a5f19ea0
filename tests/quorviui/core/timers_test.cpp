/*
 * Tests the timer services. These are per-control timers kept by PaintManager with their own id
 * pool, the progress and message box that PaintManager fades, and per-window tick timers that step
 * registered controls. Application timers in MTickTimer are also covered. Time is advanced only by
 * ui.RunFor, and the step counts expected below equal the elapsed milliseconds divided by each
 * timer's period.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "quorviui/core/mtick_timer.h"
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

// gtest builds a new fixture per test, so each test starts with its own HeadlessUi.
class TimersTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(TimersTest, ControlTimerIdsStartAt17WrapAt240AndSkipIdsInUse) {
    auto& dlg = ui.OpenDialog({0, 0, 100, 100});
    PaintManager& pm = dlg.GetPaintManager();
    // This control is never added to the dialog; only its address and the timer key are handed to
    // the manager.
    RecordingControl control(nullptr, 1, {});
    std::vector<UINT> ids;
    // The keys run to 300, more than the id pool holds, and the loop stops at the first SetTimer
    // that returns 0.
    for (UINT key = 0; key < 300; ++key) {
        if (!pm.SetTimer(&control, key, 1000)) break;
        ids.push_back(pm.GetControlTimerId(&control, key));
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 17u);
    // The overlay's own timer ids are never handed to a control.
    for (UINT reserved : {66u, 88u, 99u}) EXPECT_EQ(std::count(ids.begin(), ids.end(), reserved), 0);
    // The id after 239 is 0, so ids go 17..239 and then 0..16.
    const auto wrap = std::find(ids.begin(), ids.end(), 239u);
    ASSERT_NE(wrap + 1, ids.end());
    EXPECT_EQ(*(wrap + 1), 0u);
    // Every id of 0 .. 239 but the three reserved ones is used once; then no id is left.
    EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(ids.size(), 237u);
    // Killing a control's timers frees their ids.
    RecordingControl other(nullptr, 2, {});
    // With the pool used up, another control's timer cannot start (0). Once the first control's
    // timers are killed, it starts (1).
    EXPECT_EQ(pm.SetTimer(&other, 0, 10), 0);
    pm.KillTimer(&control);
    EXPECT_EQ(pm.SetTimer(&other, 0, 10), 1);
}

TEST_F(TimersTest, ARunningTimerIsNotRestartedAndAKilledOneIs) {
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        control = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
    });
    PaintManager& pm = dlg.GetPaintManager();
    // SetTimer returns 1 when it starts the timer, and 0 when that control and key are already
    // running, as the next call shows.
    EXPECT_EQ(pm.SetTimer(control, 7, 100), 1);
    // Kept to show later that the restart reuses this id.
    const UINT id = pm.GetControlTimerId(control, 7);
    EXPECT_EQ(pm.SetTimer(control, 7, 10), 0);  // keeps the 100 ms period
    // 90 ms is short of the 100 ms period, so there is no step yet; 10 ms more gives the first.
    ui.RunFor(90);
    EXPECT_EQ(control->timer_steps, 0);
    ui.RunFor(10);
    EXPECT_EQ(control->timer_steps, 1);
    // KillTimer returns 1 for a running timer and 0 for one already stopped.
    EXPECT_EQ(pm.KillTimer(control, 7), 1);
    EXPECT_EQ(pm.KillTimer(control, 7), 0);
    ui.RunFor(300);
    EXPECT_EQ(control->timer_steps, 1);
    EXPECT_EQ(pm.SetTimer(control, 7, 20), 1);  // the killed entry starts again, same id
    EXPECT_EQ(pm.GetControlTimerId(control, 7), id);
    // At the new 20 ms period, 40 ms gives two more steps: 1 + 2 = 3.
    ui.RunFor(40);
    EXPECT_EQ(control->timer_steps, 3);
}

TEST_F(TimersTest, ProgressAnimatesInStepsOfTwoThenFades) {
    auto& dlg = ui.OpenDialog({0, 0, 300, 200});
    PaintManager& pm = dlg.GetPaintManager();
    dlg.SetProgress(100, "Saving");
    // For a 300 x 200 dialog the progress box spans the full width and runs from 200 - 60 = 140 to
    // 200 - 2 = 198.
    EXPECT_EQ(pm.GetMessageRect(), CRect(0, 140, 300, 198));
    EXPECT_EQ(pm.GetMessageProgress(), 0);
    // The jump from 0 to 100 is animated: each 10 ms tick adds 2, so 50 ticks reach 100 while
    // alpha stays at 255.
    for (int step = 1; step <= 50; ++step) {
        ui.RunFor(10);
        ASSERT_EQ(pm.GetMessageProgress(), 2 * step) << step;
        ASSERT_EQ(pm.GetMessageAlpha(), 255);
    }
    // Once the target is reached the box fades by 10 every 50 ms, so after 23 steps alpha is 255 -
    // 230 = 25.
    for (int step = 1; step <= 23; ++step) {
        ui.RunFor(50);
        ASSERT_EQ(pm.GetMessageAlpha(), 255 - 10 * step) << step;
    }
    ui.RunFor(50);  // 15 is below 20: gone
    EXPECT_EQ(pm.GetMessageAlpha(), 0);
    // The end of the fade also resets the progress to 0.
    EXPECT_EQ(pm.GetMessageProgress(), 0);
    // Once the box is gone, further time brings nothing back.
    ui.RunFor(500);
    EXPECT_EQ(pm.GetMessageAlpha(), 0);
}

TEST_F(TimersTest, SmallProgressStepsShowAtOnceAndRepeatsAreIgnored) {
    auto& dlg = ui.OpenDialog({0, 0, 300, 200});
    PaintManager& pm = dlg.GetPaintManager();
    // Steps from 0 to 4 and from 4 to 9 appear at once, without running any timer.
    dlg.SetProgress(4, "a");
    EXPECT_EQ(pm.GetMessageProgress(), 4);
    dlg.SetProgress(9, "b");
    EXPECT_EQ(pm.GetMessageProgress(), 9);
    // A repeated value is ignored entirely, text included, so "b" stays.
    dlg.SetProgress(9, "ignored");
    EXPECT_EQ(pm.GetMessageText(), "b");
    dlg.SetProgress(20, "c");  // 11 to go: animated, and stops on the odd target
    // 100 ms gives 10 ticks. From 9 the value goes 11, 13, ... 19 and then ends on 20 rather than
    // passing it.
    ui.RunFor(100);
    EXPECT_EQ(pm.GetMessageProgress(), 20);
}

TEST_F(TimersTest, MessageHoldsThreeSecondsAndANewOneRestartsDuringTheFade) {
    auto& dlg = ui.OpenDialog({0, 0, 400, 300});
    PaintManager& pm = dlg.GetPaintManager();
    dlg.SetMessage("first");
    // The default box: 200 wide, centred, from 60 to 2 pixels above the bottom.
    EXPECT_EQ(pm.GetMessageRect(), CRect(100, 240, 300, 298));
    // The message holds full alpha for 3000 ms.
    ui.RunFor(3000);
    EXPECT_EQ(pm.GetMessageAlpha(), 255);
    // 100 ms into the fade is two 50 ms steps of 10: 255 - 20 = 235.
    ui.RunFor(100);
    EXPECT_EQ(pm.GetMessageAlpha(), 235);
    // A new message during the fade returns alpha to 255 and restarts the 3000 ms hold.
    dlg.SetMessage("second");
    EXPECT_EQ(pm.GetMessageAlpha(), 255);
    ui.RunFor(3000);
    EXPECT_EQ(pm.GetMessageAlpha(), 255);
    // One fade step after the restarted hold gives 245.
    ui.RunFor(50);
    EXPECT_EQ(pm.GetMessageAlpha(), 245);
}

TEST_F(TimersTest, EachWindowTicksOnlyItsOwnVisibleRegisteredControls) {
    RecordingControl *a = nullptr, *b = nullptr, *idle = nullptr, *hidden_child = nullptr;
    TestPanel* hidden_panel = nullptr;
    // In the first dialog, a and hidden_child ask for steps, while idle only registers.
    // hidden_child sits in a panel that is hidden below.
    auto& first = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        a = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
        idle = AddTopLevel<RecordingControl>(d, 2, {0, 0, 10, 10});
        hidden_panel = AddTopLevel<TestPanel>(d, 3, {0, 0, 50, 50});
        hidden_child = hidden_panel->Add<RecordingControl>(4, {0, 0, 10, 10});
    });
    auto& second = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        b = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
    });
    // Each control meant to tick both turns stepping on and registers with its manager's tick
    // list.
    for (RecordingControl* c : {a, b, hidden_child}) {
        c->SetRunTimer(1);
        c->AddMTimer();
    }
    idle->AddMTimer();  // registered but not asking for steps
    hidden_panel->SetVisible(0, 0);
    // Each dialog gets its own nonzero id, and both tick every 10 ms.
    const UINT first_id = first.SetMTimer(10);
    const UINT second_id = second.SetMTimer(10);
    EXPECT_NE(first_id, 0u);
    EXPECT_NE(first_id, second_id);
    // 100 ms at 10 ms gives 10 steps each to a and b. idle and the child of the hidden panel get
    // none.
    ui.RunFor(100);
    EXPECT_EQ(a->timer_steps, 10);
    EXPECT_EQ(b->timer_steps, 10);
    EXPECT_EQ(idle->timer_steps, 0);
    EXPECT_EQ(hidden_child->timer_steps, 0);
    // Killing the first window's timer stops a only, while b adds 50 / 10 = 5 steps.
    first.KillMTimer(first_id);
    ui.RunFor(50);
    EXPECT_EQ(a->timer_steps, 10);
    EXPECT_EQ(b->timer_steps, 15);
}

// Records the two callbacks separately: ids from the plain one, and id and name pairs from the
// named one.
class RecordingTicks : public MTickTimer {
public:
    void OnMTimer(UINT id) override { plain.push_back(id); }
    void OnMTimer(UINT id, const std::string& name) override { named.emplace_back(id, name); }
    std::vector<UINT> plain;
    std::vector<std::pair<UINT, std::string>> named;
};

TEST_F(TimersTest, ApplicationTimersGetBothCallbacksAndNamesAreExact) {
    RecordingTicks ticks;
    // The last argument marks an application timer, and only that timer is also reported through
    // the named callback.
    const UINT app = ticks.SetTimer(10, "blink", 1);
    const UINT plain = ticks.SetTimer(25, "plain", 0);
    EXPECT_EQ(MTickTimer::GetQTimer(app), &ticks);
    EXPECT_EQ(ticks.GetTimerName(plain), "plain");
    EXPECT_TRUE(ticks.IsAppTimer(app));
    EXPECT_FALSE(ticks.IsAppTimer(plain));
    // 50 ms gives 50 / 10 = 5 ticks of the 10 ms timer and 50 / 25 = 2 of the 25 ms one. All 5
    // named entries come from app.
    ui.RunFor(50);
    EXPECT_EQ(std::count(ticks.plain.begin(), ticks.plain.end(), app), 5);
    EXPECT_EQ(std::count(ticks.plain.begin(), ticks.plain.end(), plain), 2);
    ASSERT_EQ(ticks.named.size(), 5u);
    EXPECT_EQ(ticks.named[0], std::make_pair(app, std::string("blink")));
    // Name lookup is case-sensitive, and the result is the number of timers still held: 2 after
    // the miss, 1 once "blink" is gone.
    EXPECT_EQ(ticks.KillTimer("Blink"), 2);  // no such name: count unchanged
    EXPECT_EQ(ticks.KillTimer("blink"), 1);
    EXPECT_FALSE(ticks.GetTimerIsRun("blink"));
    EXPECT_TRUE(ticks.GetTimerIsRun(plain));
    // A killed application timer's id no longer maps to its owner.
    EXPECT_EQ(MTickTimer::GetQTimer(app), nullptr);
    // With no argument, every timer of the object goes, and no callbacks follow in the next 100
    // ms.
    ticks.KillTimer();
    EXPECT_EQ(ticks.GetTimerCount(), 0u);
    ticks.plain.clear();
    ui.RunFor(100);
    EXPECT_TRUE(ticks.plain.empty());
}

}  // namespace
}  // namespace quorvi
