/*
 * Tests MacroRecorder, which turns hook events into recording steps. Each key-down or key-up
 * becomes a record named through the US layout and carries the delay that belongs to the record
 * before it. Start picks how delays are found (from event times, a fixed value or none), caps them
 * at 31000, and forgets held keys and the last event time. The fixture's Record builds a
 * KeyboardHookEvent from each Key row, feeds it with its message and collects the Describe text of
 * each step the recorder returns.
 */
#include "app/keys/macro_recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/keys/assignment_types.h"

namespace tastrel {
namespace {

// One event as the hook reports it: the key's virtual key and scan code, and the event's time.
struct Key {
    // The message decides both the record's direction and the event's released flag. Scan code and
    // extended default to off, so most rows give only message, key and time.
    int message;
    int virtual_key;
    std::uint32_t time;
    int scan_code = 0;
    bool extended = false;
};

// A step in a few words: "120 | A down" (the delay for the record before, the new record).
std::string Describe(const RecordingStep& step) {
    // The number printed is the record's value, the normalised virtual key, which can differ from
    // the key typed: a generic Shift, 16, records as 160.
    return std::to_string(step.previous_delay) + " | " + step.record.name +
           (step.record.type == kRecordKeyDown ? " down " : " up ") + std::to_string(step.record.value);
}

class MacroRecorderTest : public ::testing::Test {
protected:
    std::vector<std::string> Record(const std::vector<Key>& keys) {
        std::vector<std::string> steps;
        for (const Key& key : keys) {
            KeyboardHookEvent event;
            event.virtual_key = key.virtual_key;
            event.scan_code = key.scan_code;
            event.extended = key.extended;
            // Released is derived from the message so event and message never disagree.
            event.released = key.message == kKeyUpMessage || key.message == kSysKeyUpMessage;
            event.time = key.time;
            // Repeats, non-key messages and keys without a code yield no step and so add nothing.
            if (const std::optional<RecordingStep> step = recorder_.OnHookEvent(key.message, event)) {
                steps.push_back(Describe(*step));
            }
        }
        return steps;
    }

    UsKeyLayout layout_;
    // Members are built in declaration order, so layout_ exists before recorder_ is constructed
    // from it.
    MacroRecorder recorder_{layout_};
};

TEST_F(MacroRecorderTest, RecordedDelaysGoToThePreviousRecordAndTheFirstHasNone) {
    recorder_.Start(MacroDelayMode::Recorded, 10);
    // Traced: A down at 1000 is first and gets 0; A up at 1120 gets 120; B down at 1200 gets 80; B
    // up at 41200 would get 40000 and is capped at 31000.
    EXPECT_EQ(Record({{kKeyDownMessage, 'A', 1000}, {kKeyUpMessage, 'A', 1120}, {kKeyDownMessage, 'B', 1200},
                      {kKeyUpMessage, 'B', 41200}}),
              (std::vector<std::string>{"0 | A down 65", "120 | A up 65", "80 | B down 66", "31000 | B up 66"}))
        << "a pause longer than the cap is recorded as the cap";
}

TEST_F(MacroRecorderTest, DelaysAcrossTheWrapOfTheEventClockAreMeasuredRight) {
    recorder_.Start(MacroDelayMode::Recorded, 10);
    // The times are unsigned 32-bit, so 0x10 - 0xFFFFFFF0 wraps to 0x20, the 32 expected.
    EXPECT_EQ(Record({{kKeyDownMessage, 'A', 0xFFFFFFF0u}, {kKeyUpMessage, 'A', 0x10}}),
              (std::vector<std::string>{"0 | A down 65", "32 | A up 65"}));
}

TEST_F(MacroRecorderTest, FixedAndNoDelayModesIgnoreTheEventTimes) {
    struct Case {
        MacroDelayMode mode;
        int fixed;
        std::vector<std::string> expected;
    };
    // A fixed delay applies to the first record too, and 90000 is cut to the 31000 cap; None gives
    // 0 whatever the times.
    const Case cases[] = {
        {MacroDelayMode::Fixed, 50, {"50 | A down 65", "50 | A up 65"}},
        {MacroDelayMode::Fixed, 90000, {"31000 | A down 65", "31000 | A up 65"}},
        {MacroDelayMode::None, 50, {"0 | A down 65", "0 | A up 65"}},
    };
    for (const Case& c : cases) {
        recorder_.Start(c.mode, c.fixed);
        EXPECT_EQ(Record({{kKeyDownMessage, 'A', 1000}, {kKeyUpMessage, 'A', 5000}}), c.expected) << c.fixed;
    }
}

TEST_F(MacroRecorderTest, AHeldKeyGivesOneDownAndOneUpWhateverItsRepeats) {
    recorder_.Start(MacroDelayMode::Recorded, 10);
    // S down at 100 starts; the repeats at 600 and 633 are dropped, so the release at 700 measures
    // 600 from 100, and the new press at 800 gets 100.
    EXPECT_EQ(Record({{kKeyDownMessage, 'S', 100}, {kKeyDownMessage, 'S', 600}, {kKeyDownMessage, 'S', 633},
                      {kKeyUpMessage, 'S', 700}, {kKeyDownMessage, 'S', 800}}),
              (std::vector<std::string>{"0 | S down 83", "600 | S up 83", "100 | S down 83"}))
        << "the repeats neither record nor restart the pause";
}

TEST_F(MacroRecorderTest, KeysAreNormalisedAndOnlyKeyMessagesRecord) {
    recorder_.Start(MacroDelayMode::None, 0);
    // Mode None keeps every delay at 0, so only names and values matter. The two Home rows differ
    // only in the extended flag, which picks the keypad or the navigation key.
    EXPECT_EQ(Record({
                  {kKeyDownMessage, 36, 1, 71, false},  // Home without Num Lock, from the keypad
                  {kKeyDownMessage, 36, 2, 71, true},   // the navigation Home key
                  {kKeyDownMessage, 13, 3, 28, true},   // keypad Enter
                  {kKeyDownMessage, 16, 4},             // generic Shift
                  {kSysKeyDownMessage, 164, 5, 56},     // Alt, as a system key
                  {0x102, 'Q', 6},                      // a character message
                  {kKeyDownMessage, 0, 7},              // a key we have no code for
              }),
              (std::vector<std::string>{"0 | Num 7 down 103", "0 | Home down 36", "0 | Num Enter down 108",
                                        "0 | Shift down 160", "0 | Alt down 164"}));
}

TEST_F(MacroRecorderTest, ANewRecordingForgetsHeldKeysAndTheLastEventTime) {
    recorder_.Start(MacroDelayMode::Recorded, 10);
    Record({{kKeyDownMessage, 'A', 1000}});
    recorder_.Start(MacroDelayMode::Recorded, 10);
    // Without the reset, this A would count as a repeat of the still-held A and give no step;
    // instead it is a first record with delay 0.
    EXPECT_EQ(Record({{kKeyDownMessage, 'A', 3000}}), (std::vector<std::string>{"0 | A down 65"}));
}

}  // namespace
}  // namespace tastrel
