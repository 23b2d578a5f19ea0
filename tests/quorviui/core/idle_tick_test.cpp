// The animation tick runs only while something asks for it. Idle, nothing wakes the window's loop;
// an animation, a control that asks, or a held request brings the tick back at its old period.
// Counted in steps and in loop wake-ups on the test clock, never in time.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "quorviui/controls/cgif_picture.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/core/tick_request.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"
#include "tests/quorviui/support/test_gif.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::HeadlessUi;
using testing::RecordingControl;
using testing::RecordingDialog;
using testing::TestPanel;

constexpr UINT kTickMs = 10;

class IdleTickTest : public ::testing::Test {
protected:
    // How often the loop woke by itself while `ms` of the test clock went by (the end of the wait
    // counts once).
    std::uint64_t WakeupsDuring(std::uint64_t ms) {
        const std::uint64_t before = ui.Clock().AdvanceCount();
        ui.RunFor(ms);
        return ui.Clock().AdvanceCount() - before;
    }
    // Starts the window's tick and lets its first step find out whether anything needs it.
    void StartTick(RecordingDialog& dlg) {
        dlg.SetMTimer(kTickMs);
        ui.RunFor(kTickMs);
    }
    HeadlessUi ui;
};

TEST_F(IdleTickTest, AWindowWithNothingToAnimateStopsTicking) {
    RecordingControl* quiet = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        quiet = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
    });
    quiet->AddMTimer();  // registered, but asking for nothing
    PaintManager& pm = dlg.GetPaintManager();
    dlg.SetMTimer(kTickMs);
    EXPECT_TRUE(pm.IsTicking());
    ui.RunFor(kTickMs);
    EXPECT_FALSE(pm.IsTicking());
    EXPECT_EQ(WakeupsDuring(10000), 1u);
    EXPECT_EQ(quiet->timer_steps, 0);
    // The tick is paused, not gone.
    EXPECT_NE(pm.GetMTimerId(), 0u);
    EXPECT_TRUE(pm.GetTimerIsRun(pm.GetMTimerId()));
}

// What brings a paused tick back, and what lets it rest again.
struct Waker {
    const char* what;
    std::function<void()> start;
    std::function<void()> stop;
};

TEST_F(IdleTickTest, WhatAsksForTheTickBringsItBackUntilItIsDone) {
    RecordingControl *asking = nullptr, *late = nullptr, *inside = nullptr;
    TestPanel* panel = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        asking = AddTopLevel<RecordingControl>(d, 1, {0, 0, 10, 10});
        late = AddTopLevel<RecordingControl>(d, 2, {20, 0, 30, 10});
        panel = AddTopLevel<TestPanel>(d, 3, {0, 20, 100, 80});
        inside = panel->Add<RecordingControl>(4, {0, 20, 10, 30});
    });
    PaintManager& pm = dlg.GetPaintManager();
    asking->AddMTimer();
    inside->SetRunTimer(1);
    inside->AddMTimer();
    panel->SetVisible(0);
    TickRequest request;
    const Waker wakers[] = {
        {"a registered control asks", [&] { asking->SetRunTimer(1); }, [&] { asking->SetRunTimer(0); }},
        {"a control that asks is registered",
         [&] {
             late->SetRunTimer(1);
             late->AddMTimer();
         },
         [&] { pm.DeleteQTimer(late); }},
        // Shown again, the panel is painted, and the paint finds the control inside asking.
        {"a panel with an asking control is shown", [&] { panel->SetVisible(1); }, [&] { panel->SetVisible(0); }},
        {"a request is held", [&] { request = dlg.RequestTicks(); }, [&] { request.Release(); }},
    };
    StartTick(dlg);
    ASSERT_FALSE(pm.IsTicking());
    for (const Waker& w : wakers) {
        w.start();
        ui.RunFor(WindowSystem::kMinPaintIntervalMs);
        EXPECT_TRUE(pm.IsTicking()) << w.what;
        const std::uint64_t busy = WakeupsDuring(1000);
        EXPECT_GE(busy, 1000u / kTickMs) << w.what;
        EXPECT_LE(busy, 1000u / kTickMs + 2) << w.what;
        w.stop();
        ui.RunFor(kTickMs);
        EXPECT_FALSE(pm.IsTicking()) << w.what;
        EXPECT_EQ(WakeupsDuring(1000), 1u) << w.what;
    }
    // Each control was stepped on every tick while it asked, and never while it did not.
    EXPECT_EQ(asking->timer_steps, 101);
    EXPECT_EQ(late->timer_steps, 101);
    EXPECT_EQ(inside->timer_steps, 101);
}

TEST_F(IdleTickTest, APlayingPictureKeepsTheTickAndAStoppedOneLetsItRest) {
    testing::WriteGif(ui.SkinFolder() + "wait.gif", 4, 4, {Argb(0xFFFF0000), Argb(0xFF00FF00), Argb(0xFF0000FF)});
    CGifPicture* picture = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        picture = testing::Create<CGifPicture>(d, "CGifPicture", 30, {1, 1, 5, 5});
    });
    ASSERT_TRUE(picture->SetImage("wait.gif"));
    PaintManager& pm = dlg.GetPaintManager();
    StartTick(dlg);
    EXPECT_FALSE(pm.IsTicking());  // loaded, not playing

    picture->SetRunState(1, 0);
    EXPECT_TRUE(pm.IsTicking());
    EXPECT_GE(WakeupsDuring(500), 500u / kTickMs);
    // One frame every fifth tick, as before: ten frames on, of three.
    EXPECT_EQ(picture->GetCurrentFrame(), 1);

    picture->SetRunState(0, 2);
    ui.RunFor(kTickMs + WindowSystem::kMinPaintIntervalMs);  // the last step, and the paint of frame 2
    EXPECT_FALSE(pm.IsTicking());
    EXPECT_EQ(WakeupsDuring(1000), 1u);
    EXPECT_EQ(picture->GetCurrentFrame(), 2);
}

TEST_F(IdleTickTest, ARequestMadeAndReleasedOnAnotherThreadWhileTheLoopRuns) {
    auto& dlg = ui.OpenDialog({0, 0, 100, 100});
    PaintManager& pm = dlg.GetPaintManager();
    StartTick(dlg);
    ASSERT_FALSE(pm.IsTicking());

    TickRequest request;
    std::atomic<bool> held{false}, release{false}, released{false};
    std::thread other([&] {
        request = pm.RequestTicks();
        held = true;
        while (!release) std::this_thread::yield();
        request.Release();
        released = true;
    });
    while (!held) ui.RunFor(kTickMs);
    EXPECT_TRUE(pm.IsTicking());
    EXPECT_GE(WakeupsDuring(100), 100u / kTickMs);
    release = true;
    while (!released) ui.RunFor(kTickMs);
    other.join();
    ui.RunFor(kTickMs);
    EXPECT_FALSE(pm.IsTicking());
    EXPECT_EQ(WakeupsDuring(1000), 1u);
}

TEST(TickRequestTest, ARequestMayOutliveTheWindowItWasFor) {
    auto manager = std::make_unique<PaintManager>();
    TickRequest request = manager->RequestTicks();
    TickRequest moved = std::move(request);
    EXPECT_FALSE(request.IsHeld());
    EXPECT_TRUE(moved.IsHeld());
    manager.reset();
    EXPECT_FALSE(moved.IsHeld());
    moved.Release();
}

}  // namespace
}  // namespace quorvi
