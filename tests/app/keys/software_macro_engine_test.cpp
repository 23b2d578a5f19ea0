/*
 * Tests the software macro engine end to end against the fixtures of EngineTest. Loading a
 * profile's trigger table sends the filter a clearing table, the built table and two after-load
 * requests, starts the monitor and releases any held keys. After that, each key event on a
 * withheld code acts by its assignment type: it writes reports to the virtual device, queues a
 * macro, or hands an action to the action sink. Shutdown releases, stops the monitor and clears
 * the filter's table.
 */
#include "app/keys/software_macro_engine.h"

#include <gtest/gtest.h>

#include "tests/app/keys/engine_test_support.h"

namespace tastrel {
namespace {

using Strings = std::vector<std::string>;
using testing::EngineTest;

class SoftwareMacroEngineTest : public EngineTest {};

TEST_F(SoftwareMacroEngineTest, TableLoadClearsSetsAndConfirmsTheTable) {
    Assign('A', kAssignmentKey, 0x05);
    // 0x1A4 is above one byte, so its entry holds A4 then 01.
    Assign(0x1A4, kAssignmentDisabled, 1);
    StartAndLoad();
    const auto requests = filter_->Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].code, HidUsbFilter::kSetTriggerTable);
    // The first request is the clearing table of 256 zero bytes.
    EXPECT_EQ(requests[0].input, std::vector<std::uint8_t>(256, 0));
    EXPECT_EQ(requests[1].code, HidUsbFilter::kSetTriggerTable);
    ASSERT_EQ(requests[1].input.size(), 1024u);
    // The built table is 1024 bytes of four-byte entries: code low, code high, 7, 2; the byte
    // after the two entries is 0.
    EXPECT_EQ((std::vector<int>(requests[1].input.begin(), requests[1].input.begin() + 9)),
              (std::vector<int>{'A', 0, 7, 2, 0xA4, 0x01, 7, 2, 0}));
    EXPECT_EQ(requests[2].code, HidUsbFilter::kAfterTableLoadFirst);
    EXPECT_EQ(requests[3].code, HidUsbFilter::kAfterTableLoadSecond);
    EXPECT_TRUE(engine_.Monitor().IsRunning());
    // Keys held from before the load are let go first.
    EXPECT_EQ(Written(), (Strings{"keys -", "buttons 00", "consumer 0", "reserved", "keys -", "buttons 00",
                                  "consumer 0", "reserved"}));
}

// An empty reports list means press and release write nothing.
struct KeyCase {
    const char* name;
    int type;
    int value;
    int modifiers;
    Strings reports;  // for one press and release
};

TEST_F(SoftwareMacroEngineTest, EachAssignmentTypeOnPressAndRelease) {
    // Value 235 goes to the consumer report as E2 while 250 is past the media codes. Modifiers go
    // down in Ctrl (E0), Alt (E2) order before the key and come up in reverse. Mouse code 3 sets
    // bit 02 and 4 is unknown. The built-in function ends with a full release.
    const KeyCase cases[] = {
        {"remapped key", kAssignmentKey, 0x05, 0, {"keys 05", "keys -"}},
        {"media key", kAssignmentKey, 235, 0, {"consumer E2", "consumer 0"}},
        {"combination", kAssignmentKey, 0x3E, kModifierCtrl | kModifierAlt,
         {"keys E0", "keys E0 E2", "keys 3E E0 E2", "keys E0 E2", "keys E0", "keys -"}},
        {"mouse button", kAssignmentMouseButton, 3, 0, {"buttons 02", "buttons 00"}},
        {"unknown mouse code", kAssignmentMouseButton, 4, 0, {}},
        {"disabled", kAssignmentDisabled, 1, 0, {}},
        {"keyboard function", kAssignmentKeyboardFunction, 2, 0, {}},
        {"counted only", 12, 1, 0, {}},
        {"value past the media codes", kAssignmentKey, 250, 0, {}},
        {"built-in function",
         kAssignmentBuiltinFunction,
         2,
         0,
         {"keys E0", "keys 06 E0", "keys E0", "keys -", "keys -", "buttons 00", "consumer 0", "reserved"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the profile and reloads, so 'A' carries only this case's assignment.
        db_.DeleteKeyAssignments(kProfile);
        Assign('A', c.type, c.value, c.modifiers);
        engine_.LoadTriggerTable(kProfile, kLayer);
        // Draining the load's release reports and any pauses keeps only the tap's output.
        Written();
        sleeper_.Clear();
        Tap('A');
        EXPECT_EQ(Written(), c.reports);
    }
}

TEST_F(SoftwareMacroEngineTest, BuiltinFunctionPausesTenMillisecondsAfterEachKey) {
    Assign('A', kAssignmentBuiltinFunction, 13);  // Alt, Space, X
    StartAndLoad();
    Written();
    Tap('A');
    // Alt, Space and X go down and come up in reverse, six writes, and only those six pause; the
    // closing release does not.
    EXPECT_EQ(Written(), (Strings{"keys E2", "keys 2C E2", "keys 1B 2C E2", "keys 2C E2", "keys E2", "keys -",
                                  "keys -", "buttons 00", "consumer 0", "reserved"}));
    EXPECT_EQ(sleeper_.Pauses(), std::vector<int>(6, 10));
}

TEST_F(SoftwareMacroEngineTest, MacroKeyQueuesItsMacroOnEveryPress) {
    Assign('A', kAssignmentMacro, 42);
    StartAndLoad();
    Written();
    for (int i = 0; i < 3; ++i) Tap('A');
    EXPECT_EQ(engine_.Queue().Size(), 3u);
    // Macro keys only fill the queue; playing is left to PlayNextQueuedMacro.
    EXPECT_TRUE(Written().empty());
}

TEST_F(SoftwareMacroEngineTest, ActionsGoToTheMainWindowOnPress) {
    std::vector<std::pair<int, int>> actions;
    // The sink receives the assignment type and its id, and these types write no reports.
    engine_.SetActionSink([&](int type, int id) { actions.emplace_back(type, id); });
    Assign('A', kAssignmentLaunchProgram, 11);
    Assign('B', kAssignmentPasteText, 12);
    StartAndLoad();
    Written();
    Tap('A');
    Tap('B');
    EXPECT_EQ(actions, (std::vector<std::pair<int, int>>{{kAssignmentLaunchProgram, 11}, {kAssignmentPasteText, 12}}));
    EXPECT_TRUE(Written().empty());
}

TEST_F(SoftwareMacroEngineTest, KeysOutsideTheTableAndWithoutDeviceAreDropped) {
    Assign('A', kAssignmentKey, 0x05);
    StartAndLoad();
    Written();
    // 'B' has no row in the table, so its tap is ignored.
    Tap('B');
    EXPECT_TRUE(Written().empty());
    *device_.connected = false;
    *device_.present = false;
    // With the device gone, even an assigned key writes nothing.
    Tap('A');
    EXPECT_TRUE(Written().empty());
}

TEST_F(SoftwareMacroEngineTest, OnlyTheFirst256RowsAreWithheldAndHandled) {
    // Codes 1 to 300 are assigned, but the table holds only 256 entries, codes 1 to 256, so 300 is
    // not handled and 256 is.
    for (int code = 1; code <= 300; ++code) Assign(code, kAssignmentKey, 0x05);
    StartAndLoad();
    const auto requests = filter_->Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(WithheldKeyCodes(requests[1].input).size(), 256u);
    Written();
    Tap(300);
    EXPECT_TRUE(Written().empty());
    Tap(256);
    EXPECT_EQ(Written(), (Strings{"keys 05", "keys -"}));
}

// Through the real notification path: filter notification, monitor thread, handler, virtual device.
TEST_F(SoftwareMacroEngineTest, FilterNotificationsReachTheHandler) {
    Assign('A', kAssignmentKey, 0x05);
    StartAndLoad();
    Written();
    // The fake filter delivers these on the monitor thread, so the test waits, under the device's
    // lock, until both reports are written.
    filter_->Queue({'A', 7, true});
    filter_->Queue({'A', 7, false});
    ASSERT_TRUE(testing::WaitUntil([&] {
        std::lock_guard lock(device_.written->mutex);
        return device_.written->reports.size() == 2;
    }));
    EXPECT_EQ(Written(), (Strings{"keys 05", "keys -"}));
}

TEST_F(SoftwareMacroEngineTest, ShutdownReleasesStopsAndClears) {
    Assign('A', kAssignmentKey, 0x05);
    StartAndLoad();
    // 'A' is left pressed so Shutdown has a key to let go; the last filter request must be the
    // clearing table.
    engine_.OnKeyEvent(7, 'A', true);
    Written();
    engine_.Shutdown();
    EXPECT_FALSE(engine_.Monitor().IsRunning());
    EXPECT_EQ(Written(), (Strings{"keys -", "buttons 00", "consumer 0", "reserved"}));
    const auto requests = filter_->Requests();
    EXPECT_EQ(requests.back().input, std::vector<std::uint8_t>(256, 0));
}

}  // namespace
}  // namespace tastrel
