// Key names from the display's layout and the recording hook's keyboard grab, on a real X server.

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would break its headers.
#include <X11/Xlib.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "app/keys/key_names.h"
#include "app/keys/keyboard_hook.h"
#include "app/keys/x11_key_layout.h"
#include "app/keys/x11_keyboard_grab.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using Events = std::vector<std::string>;

TEST(X11KeyLayout, NamesKeysByTheDisplaysLayoutAndFollowsItsChanges) {
    std::unique_ptr<X11KeyLayout> layout = X11KeyLayout::Open();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->KeyText(KEY_A), "A");
    EXPECT_EQ(layout->KeyText(KEY_SEMICOLON), ";");
    EXPECT_EQ(layout->KeyText(KEY_MUTE), "XF86AudioMute");
    EXPECT_EQ(KeyDisplayName(186, *layout), ";");
    EXPECT_EQ(KeyDisplayName(13, *layout), "Enter");

    // Another program gives the A key an umlaut, then a dead key.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int keycode = KEY_A + 8;
    int per_key = 0;
    KeySym* original = XGetKeyboardMapping(display, keycode, 1, &per_key);
    KeySym umlaut[] = {XStringToKeysym("odiaeresis"), XStringToKeysym("Odiaeresis")};
    XChangeKeyboardMapping(display, keycode, 2, umlaut, 1);
    XSync(display, False);
    EXPECT_TRUE(testing::WaitUntil([&] { return layout->KeyText(KEY_A) == "\u00D6"; }));
    KeySym dead[] = {XStringToKeysym("dead_circumflex"), XStringToKeysym("degree")};
    XChangeKeyboardMapping(display, keycode, 2, dead, 1);
    XSync(display, False);
    EXPECT_TRUE(testing::WaitUntil([&] { return layout->KeyText(KEY_A) == "^"; }));
    XChangeKeyboardMapping(display, keycode, per_key, original, 1);
    XFree(original);
    XCloseDisplay(display);
    EXPECT_TRUE(testing::WaitUntil([&] { return layout->KeyText(KEY_A) == "A"; }));
}

class RecordingHookOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        hook_.Register(kKeyboardHookMessage, [this](int message, int keyboard_message, const KeyboardHookEvent& e) {
            std::lock_guard lock(mutex_);
            if (message != kKeyboardHookMessage) return;
            const bool down = keyboard_message == kKeyDownMessage || keyboard_message == kSysKeyDownMessage;
            seen_.push_back((down ? "+" : "-") + std::to_string(e.virtual_key));
        });
    }
    Events Seen(std::size_t count) {
        testing::WaitUntil([&] {
            std::lock_guard lock(mutex_);
            return seen_.size() >= count;
        });
        std::lock_guard lock(mutex_);
        return std::exchange(seen_, {});
    }
    // Everything seen until `event` arrives, however many repeats come before it.
    Events SeenThrough(const std::string& event) {
        testing::WaitUntil([&] {
            std::lock_guard lock(mutex_);
            return std::find(seen_.begin(), seen_.end(), event) != seen_.end();
        });
        std::lock_guard lock(mutex_);
        return std::exchange(seen_, {});
    }

    // The grab takes the core keyboard, which every keyboard of a usual setup feeds.
    testing::FingerKeyboard fingers_{testing::FingerKeyboard::Device::CoreKeyboard};
    testing::KeyRecorder recorder_{0};
    KeyboardHook hook_{std::make_unique<X11KeyboardGrab>()};
    std::mutex mutex_;
    Events seen_;
};

TEST_F(RecordingHookOnX11, TakesEveryKeyFromOtherProgramsWhileInstalled) {
    ASSERT_TRUE(hook_.Install());
    fingers_.Tap("a");
    fingers_.Tap("KP_Enter");
    EXPECT_EQ(Seen(4), (Events{"+65", "-65", "+108", "-108"}));
    EXPECT_EQ(recorder_.Take(0), Events{});
    hook_.Uninstall();
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+a", "-a"}));
    EXPECT_EQ(Seen(0), Events{});
}

TEST_F(RecordingHookOnX11, HeldKeyReportsOnePressAndOneRelease) {
    ASSERT_TRUE(hook_.Install());
    fingers_.Press("s");
    // Held past the auto-repeat delay, so the server repeats the key; how many repeats arrive depends
    // on the machine's speed, so the test waits for the release itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    fingers_.Release("s");
    const Events seen = SeenThrough("-83");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "+83");
    EXPECT_EQ(seen.back(), "-83");
    // Repeats come as further presses without releases; the recorder ignores presses of held keys.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], "+83");
}

TEST_F(RecordingHookOnX11, FailsWhileAnotherProgramHoldsTheKeyboard) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(display, False);
    RecordingSleeper sleeper;
    KeyboardHook hook(std::make_unique<X11KeyboardGrab>(sleeper));
    EXPECT_FALSE(hook.Install());
    EXPECT_EQ(sleeper.Pauses().size(), 100u);  // about a second of retries
    XCloseDisplay(display);
    EXPECT_TRUE(hook.Install());
}

}  // namespace
}  // namespace tastrel
