/*
 * Tests TimerSchedule, called as Set(window, id, period, now), Kill(window, id), KillAll(window),
 * TakeDue(now) and NextDue(). It also checks that coordinates and wheel deltas packed into message
 * parameters keep their sign.
 */
#include <gtest/gtest.h>

#include "quorviui/os/messages.h"
#include "quorviui/os/timer_schedule.h"

namespace quorvi {
namespace {

std::vector<std::uintptr_t> Ids(const std::vector<TimerSchedule::Due>& due) {
    std::vector<std::uintptr_t> ids;
    for (const auto& d : due) ids.push_back(d.id);
    return ids;
}

// Window 1 holds id 10 (period 30, due 30) and id 20 (period 20, due 20).
TEST(TimerSchedule, FiresInDeadlineOrderAndKeepsItsCadence) {
    TimerSchedule schedule;
    schedule.Set(1, 10, 30, 0);
    schedule.Set(1, 20, 20, 0);
    EXPECT_EQ(schedule.NextDue(), 20u);
    EXPECT_TRUE(schedule.TakeDue(19).empty());
    // At 30 both are due and come out by deadline: id 20 (due 20) before id 10 (due 30).
    EXPECT_EQ(Ids(schedule.TakeDue(30)), (std::vector<std::uintptr_t>{20, 10}));
    EXPECT_EQ(schedule.NextDue(), 40u);  // 20 + 20, not 30 + 20
    EXPECT_EQ(Ids(schedule.TakeDue(41)), (std::vector<std::uintptr_t>{20}));
}

// Due at 10 but taken at 1000: one entry comes out, and the next deadline is 1000 + 10, so the
// missed periods are skipped rather than replayed.
TEST(TimerSchedule, ATimerFarBehindFiresOnceNotInABurst) {
    TimerSchedule schedule;
    schedule.Set(1, 1, 10, 0);
    EXPECT_EQ(schedule.TakeDue(1000).size(), 1u);
    EXPECT_EQ(schedule.NextDue(), 1010u);
}

TEST(TimerSchedule, RestartKillAndKillAll) {
    TimerSchedule schedule;
    schedule.Set(1, 1, 10, 0);
    schedule.Set(2, 1, 10, 0);
    // Setting window 1, id 1 again at time 5 with period 50 replaces the timer, so it is due at
    // 55. Window 2's timer still decides NextDue (10) until it is killed.
    schedule.Set(1, 1, 50, 5);  // same timer, new period from now
    EXPECT_EQ(schedule.NextDue(), 10u);
    // A second Kill finds nothing and returns false.
    EXPECT_TRUE(schedule.Kill(2, 1));
    EXPECT_FALSE(schedule.Kill(2, 1));
    EXPECT_EQ(schedule.NextDue(), 55u);
    schedule.Set(1, 2, 0, 0);  // a zero period would spin; it becomes 1 ms
    // Set at 0 with the 1 ms floor, it is due at 1, which is earlier than 55.
    EXPECT_EQ(schedule.NextDue(), 1u);
    schedule.KillAll(1);
    EXPECT_FALSE(schedule.NextDue().has_value());
}

TEST(MessagePacking, CoordinatesKeepTheirSign) {
    const LPARAM lp = MAKELPARAM(-1, -300);
    EXPECT_EQ(GET_X_LPARAM(lp), -1);
    EXPECT_EQ(GET_Y_LPARAM(lp), -300);
    // std::uint16_t(-240) puts the delta in the high word; reading it back sign-extends to -240.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MAKEWPARAM(MK_LBUTTON, std::uint16_t(-240))), -240);
    EXPECT_EQ(LOWORD(MAKEWPARAM(MK_LBUTTON, 5)), MK_LBUTTON);
}

}  // namespace
}  // namespace quorvi
