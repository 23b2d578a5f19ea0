// The software macro engine end to end on a real X server: XTest events from a separate master keyboard
// stand in for the user's fingers, and another client's window records what reaches it.

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would break its headers.
#include <X11/Xlib.h>

#include <thread>

#include "app/keys/assignment_types.h"
#include "app/keys/software_macro_engine.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/xtest_virtual_device.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using Events = std::vector<std::string>;

constexpr int kProfile = 1;
constexpr int kVkA = 65;
constexpr int kVkB = 66;
constexpr int kUsageB = 0x05;
constexpr int kUsageA = 0x04;
constexpr int kMuteMediaCode = 235;

class SoftwareEngineOnX11 : public testing::StoreTest {
protected:
    void Assign(int key_code, int type, int value, int modifiers = 0) {
        ASSERT_GT(db_.SetKeyAssignment(testing::AssignmentRow(kProfile, key_code, type, value, modifiers)), 0);
    }
    void Load() {
        if (!started_) {
            ASSERT_TRUE(engine_.Start());
            started_ = true;
        }
        engine_.LoadTriggerTable(kProfile, 0);
    }

    testing::FingerKeyboard fingers_;
    testing::KeyRecorder recorder_{fingers_.MasterKeyboard()};
    VHidev vhidev_{std::make_unique<XTestVirtualDeviceFinder>()};
    SoftwareMacroEngine engine_{vhidev_, db_, [] { return X11KeyFilter::Open(); }, RealSleeper::Instance()};
    bool started_ = false;
};

TEST_F(SoftwareEngineOnX11, RemappedKeyArrivesAsTheMappedKeyOnly) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+b", "-b"}));
}

TEST_F(SoftwareEngineOnX11, DisabledKeyProducesNothing) {
    Assign(kVkA, kAssignmentDisabled, 1);
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(1, std::chrono::milliseconds(300)), Events{});
}

TEST_F(SoftwareEngineOnX11, MediaKeyAssignmentPressesTheMediaKeysym) {
    Assign(kVkA, kAssignmentKey, kMuteMediaCode);
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+XF86AudioMute", "-XF86AudioMute"}));
}

// A media key the keymap has no keysym for is pressed as the key a real media key would be.
TEST_F(SoftwareEngineOnX11, MediaKeyWithoutKeysymUsesTheMediaKeysOwnKey) {
    Assign(kVkA, kAssignmentKey, 246);  // browser refresh
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+XF86Reload", "-XF86Reload"}));
}

TEST_F(SoftwareEngineOnX11, MouseAssignmentsPressTheirButtons) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto buttons = [display] {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &mask);
        return mask & (Button1Mask | Button2Mask | Button3Mask);
    };
    Assign(kVkA, kAssignmentMouseButton, 1);
    Assign(kVkB, kAssignmentMouseButton, 3);
    Assign('C', kAssignmentMouseButton, 2);
    Load();
    const std::pair<const char*, unsigned> cases[] = {{"a", Button1Mask}, {"b", Button3Mask}, {"c", Button2Mask}};
    for (const auto& [key, mask] : cases) {
        fingers_.Press(key);
        // Copied into the lambda: clang 14 cannot capture a structured binding.
        EXPECT_TRUE(testing::WaitUntil([&, mask = mask] { return buttons() == mask; })) << key;
        fingers_.Release(key);
        EXPECT_TRUE(testing::WaitUntil([&] { return buttons() == 0; })) << key;
    }
    XCloseDisplay(display);
}

TEST_F(SoftwareEngineOnX11, BuiltinFunctionTypesItsShortcutInOrder) {
    Assign(kVkA, kAssignmentBuiltinFunction, 2);  // copy: Left Ctrl + C
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(4), (Events{"+Control_L", "+c", "-c", "-Control_L"}));
}

TEST_F(SoftwareEngineOnX11, UnassignedKeysPassThroughUntouched) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Load();
    fingers_.Tap("s");
    fingers_.Tap("Shift_L");
    EXPECT_EQ(recorder_.Take(4), (Events{"+s", "-s", "+Shift_L", "-Shift_L"}));
}

TEST_F(SoftwareEngineOnX11, ClearingTheTableGivesEveryKeyBack) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Assign(kVkB, kAssignmentDisabled, 1);
    Load();
    db_.DeleteKeyAssignments(kProfile);
    engine_.LoadTriggerTable(kProfile, 0);
    fingers_.Tap("a");
    fingers_.Tap("b");
    EXPECT_EQ(recorder_.Take(4), (Events{"+a", "-a", "+b", "-b"}));

    Assign(kVkA, kAssignmentDisabled, 1);
    engine_.LoadTriggerTable(kProfile, 0);
    engine_.Shutdown();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+a", "-a"}));
}

// Our own output must never be caught by the filter: swapped keys and a key mapped to itself each
// arrive once, as the mapped key.
TEST_F(SoftwareEngineOnX11, RemapsOntoWithheldKeysDoNotLoop) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Assign(kVkB, kAssignmentKey, kUsageA);
    Assign('C', kAssignmentKey, 0x06);  // C to itself
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+b", "-b"}));
    fingers_.Tap("b");
    EXPECT_EQ(recorder_.Take(2), (Events{"+a", "-a"}));
    fingers_.Tap("c");
    EXPECT_EQ(recorder_.Take(2), (Events{"+c", "-c"}));
}

// While a remapped key is held, other keys still reach the focused program, and neither the held key's
// release nor its auto-repeat leaks out.
TEST_F(SoftwareEngineOnX11, HoldingARemappedKeyLeavesOtherKeysAlone) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Load();
    fingers_.Press("a");
    EXPECT_EQ(recorder_.Take(1), Events{"+b"});
    fingers_.Tap("s");
    EXPECT_EQ(recorder_.Take(2), (Events{"+s", "-s"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the auto-repeat delay
    fingers_.Release("a");
    // The held b repeats like any held key until it is released; a never shows.
    Events held = recorder_.Take(1);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.back(), "-b");
    held.pop_back();
    for (const std::string& event : held) EXPECT_EQ(event, "+b") << "only b may repeat";
}

// Keyboards come and go while the program runs: a new one is filtered like the others, and a key held on
// one that goes away is released.
TEST_F(SoftwareEngineOnX11, KeyboardsPluggedInLaterAreFilteredAndUnpluggedOnesReleased) {
    Assign(kVkA, kAssignmentKey, kUsageB);
    Load();
    auto second = std::make_unique<testing::FingerKeyboard>();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the filter hears of the new keyboard
    second->Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+b", "-b"}));
    second->Press("a");
    EXPECT_EQ(recorder_.Take(1), Events{"+b"});
    second.reset();
    EXPECT_EQ(recorder_.Take(1), Events{"-b"});
}

TEST_F(SoftwareEngineOnX11, KeyCombinationHoldsItsModifiersAroundTheKey) {
    Assign(kVkA, kAssignmentKey, kUsageB, kModifierCtrl | kModifierAlt);
    Load();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(6), (Events{"+Control_L", "+Alt_L", "+b", "-b", "-Alt_L", "-Control_L"}));
}

TEST_F(SoftwareEngineOnX11, MacroKeyPressedThreeTimesPlaysThreeCompleteRuns) {
    const int macro = db_.AddMacro("M");
    MacroRecord settings;
    ASSERT_TRUE(db_.GetMacro(macro, settings));
    settings.play_times = 1;
    ASSERT_TRUE(db_.UpdateMacroPlayback(settings));
    db_.AddMacroEvents({{0, macro, kRecordKeyDown, 0, 'X', 40, "X"}, {0, macro, kRecordKeyUp, 1, 'X', 3, "X"}});
    Assign(kVkA, kAssignmentMacro, macro);
    Load();
    for (int i = 0; i < 3; ++i) fingers_.Tap("a");
    // The worker's passes, one macro each.
    for (int waited = 0; engine_.Queue().Size() < 3 && waited < 200; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (engine_.PlayNextQueuedMacro()) {
    }
    EXPECT_EQ(recorder_.Take(6), (Events{"+x", "-x", "+x", "-x", "+x", "-x"}));
    // Server times of the events; the server may take an event a few milliseconds late under load.
    constexpr unsigned long kJitterMs = 4;
    const std::vector<unsigned long>& times = recorder_.Times();
    ASSERT_EQ(times.size(), 6u);
    for (std::size_t run = 0; run < 3; ++run) {
        EXPECT_GE(times[2 * run + 1] - times[2 * run], 40 - kJitterMs) << "run " << run;
    }
    // Three runs of 40 ms, with the 5 ms pause after each release between them.
    EXPECT_GE(times[5] - times[0], 3 * 40 + 2 * 5 - kJitterMs);
}

}  // namespace
}  // namespace tastrel
