/*
 * Tests macro and built-in function playback onto the virtual HID device. PlayMacro looks up a
 * macro in the database, writes a full release before the first repetition and after each one, and
 * pauses through the sleeper after each record. PlayBuiltinFunction types a fixed key combination
 * without the closing release. Written drains the device's reports as Describe text, and the queue
 * tests run through the engine's PlayNextQueuedMacro.
 */
#include "app/keys/playback.h"

#include <gtest/gtest.h>

#include "tests/app/keys/engine_test_support.h"

namespace tastrel {
namespace {

using Strings = std::vector<std::string>;
// The four reports ReleaseAll writes, in its order: key map, buttons, consumer, reserved.
const Strings kReleaseAll = {"keys -", "buttons 00", "consumer 0", "reserved"};

Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PlaybackTest : public testing::EngineTest {
protected:
    void Play(int macro_id) {
        // Draining reports and pauses first keeps only the macro's own output in the checks.
        Written();
        sleeper_.Clear();
        PlayMacro(macro_id, vhidev_, db_, sleeper_);
    }
};

TEST_F(PlaybackTest, MacroRunsEachRepetitionAndReleasesAfterEach) {
    // Each record is key, pressed and delay; 'X' is written as usage 1B, and each record's delay
    // is paused after it: 40, 20, 40, 20 for two repetitions.
    const int macro = AddMacro(2, {{'X', true, 40}, {'X', false, 20}});
    Play(macro);
    EXPECT_EQ(Written(), Join({kReleaseAll, {"keys 1B", "keys -"}, kReleaseAll, {"keys 1B", "keys -"}, kReleaseAll}));
    EXPECT_EQ(sleeper_.Pauses(), (std::vector<int>{40, 20, 40, 20}));
}

TEST_F(PlaybackTest, ShortDelaysBecomeFiveMilliseconds) {
    const int macro = AddMacro(1, {{'X', true, 0}, {'X', false, 3}, {'Y', true, 5}, {'Y', false, 6}});
    Play(macro);
    // Delays 0 and 3 are raised to 5, while 5 and 6 stay as given.
    EXPECT_EQ(sleeper_.Pauses(), (std::vector<int>{5, 5, 5, 6}));
}

TEST_F(PlaybackTest, PlayCountZeroStillReleasesOnce) {
    const int macro = AddMacro(0, {{'X', true, 10}});
    Play(macro);
    // With zero repetitions only the opening release is written and nothing pauses.
    EXPECT_EQ(Written(), kReleaseAll);
    EXPECT_TRUE(sleeper_.Pauses().empty());
}

TEST_F(PlaybackTest, MissingMacroOnlyReleases) {
    Play(999);
    EXPECT_EQ(Written(), kReleaseAll);
}

TEST_F(PlaybackTest, MediaRecordsUseTheConsumerReportAndModifiersTheirLeftKeys) {
    // Virtual key 179 goes out as consumer usage CD, and the generic Shift, 16, as key E1.
    const int macro = AddMacro(1, {{179, true, 5}, {179, false, 5}, {16, true, 5}, {16, false, 5}});
    Play(macro);
    EXPECT_EQ(Written(),
              Join({kReleaseAll, {"consumer CD", "consumer 0", "keys E1", "keys -"}, kReleaseAll}));
}

TEST_F(PlaybackTest, MouseButtonRecordsPressTheirButtons) {
    // Left, right and middle button, as records of their virtual keys.
    const int macro = AddMacro(1, {{1, true, 5}, {1, false, 5}, {2, true, 5}, {2, false, 5}, {4, true, 5}, {4, false, 5}});
    Play(macro);
    // Virtual keys 1, 2 and 4 press button bits 01, 02 and 04.
    EXPECT_EQ(Written(), Join({kReleaseAll,
                               {"buttons 01", "buttons 00", "buttons 02", "buttons 00", "buttons 04", "buttons 00"},
                               kReleaseAll}));
}

TEST_F(PlaybackTest, QueuedMacrosPlayOnePerCallAndAreDroppedWithoutDevice) {
    const int macro = AddMacro(1, {{'X', true, 5}, {'X', false, 5}});
    engine_.Queue().Push(macro);
    engine_.Queue().Push(macro);
    Written();
    EXPECT_TRUE(engine_.PlayNextQueuedMacro());
    EXPECT_EQ(Written(), Join({kReleaseAll, {"keys 1B", "keys -"}, kReleaseAll}));
    *device_.connected = false;
    *device_.present = false;
    // With the device gone the queued macro is still taken and true returned, but nothing is
    // written; the next call finds the queue empty.
    EXPECT_TRUE(engine_.PlayNextQueuedMacro());
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(engine_.PlayNextQueuedMacro());
}

TEST_F(PlaybackTest, BuiltinFunctionsOutsideTheRangePlayNothing) {
    Written();
    // 0, 16 and -1 fall outside the accepted values and write nothing.
    for (int value : {0, 16, -1}) PlayBuiltinFunction(value, vhidev_, sleeper_);
    EXPECT_TRUE(Written().empty());
    PlayBuiltinFunction(15, vhidev_, sleeper_);  // Alt + F4
    // Alt (E2) goes down, F4 (3D) joins it, they come up in reverse, and unlike a macro no
    // release-all follows.
    EXPECT_EQ(Written(), (Strings{"keys E2", "keys 3D E2", "keys E2", "keys -"}));
}

}  // namespace
}  // namespace tastrel
