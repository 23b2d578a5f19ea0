/*
 * Tests the keyboard hook layer. HookEventForKey turns a Linux input-event code, its release state
 * and whether Alt is held into the fields a low-level hook event carries, and KeyboardMessage
 * picks that event's message. KeyboardHook is built around a KeyboardGrab: Install hands the grab
 * a listener, and from then on each typed event goes to every sink still registered, together with
 * that sink's own message number, until Uninstall. ScriptedGrab lets a test type events by hand
 * through that listener. SingleKeyCapture names keys only between Start and Stop.
 */
#include "app/keys/keyboard_hook.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "app/keys/single_key_capture.h"

namespace tastrel {
namespace {

// Start refuses when available is false and then keeps no listener; Stop drops the listener, so
// the hook's Uninstall really cuts typed events off.
class ScriptedGrab final : public KeyboardGrab {
public:
    bool Start(Listener listener) override {
        if (!available) return false;
        listener_ = std::move(listener);
        return true;
    }
    void Stop() override { listener_ = nullptr; }
    // Events typed while no listener is held, before Install or after Stop, are dropped silently.
    void Type(const KeyboardHookEvent& event) {
        if (listener_) listener_(event);
    }

    bool available = true;

private:
    Listener listener_;
};

TEST(HookEventForKey, RecordsTheKeyAsALowLevelHookWould) {
    struct Case {
        int input_code;
        bool released;
        bool alt_held;
        int virtual_key;
        int scan_code;
        bool extended;
        int message;
    };
    // A key-down turns into a system key-down when Alt is held, and the Alt keys are system
    // messages even without alt_held. Up and keypad 8 share scan code 72 and differ only in the
    // extended flag and virtual key.
    const Case cases[] = {
        {KEY_A, false, false, 'A', 30, false, kKeyDownMessage},
        {KEY_A, true, false, 'A', 30, false, kKeyUpMessage},
        {KEY_A, false, true, 'A', 30, false, kSysKeyDownMessage},
        {KEY_LEFTALT, false, false, 164, 56, false, kSysKeyDownMessage},
        {KEY_RIGHTALT, true, true, 165, 56, true, kSysKeyUpMessage},
        {KEY_UP, false, false, 38, 72, true, kKeyDownMessage},
        {KEY_KP8, false, false, 104, 72, false, kKeyDownMessage},
        {KEY_KPENTER, false, false, 108, 28, true, kKeyDownMessage},
        {KEY_MUTE, false, false, 173, 0x20, true, kKeyDownMessage},
    };
    for (const Case& c : cases) {
        const KeyboardHookEvent event = HookEventForKey(c.input_code, c.released, c.alt_held, 1234);
        EXPECT_EQ(event.virtual_key, c.virtual_key) << c.input_code;
        EXPECT_EQ(event.scan_code, c.scan_code) << c.input_code;
        EXPECT_EQ(event.extended, c.extended) << c.input_code;
        EXPECT_EQ(event.released, c.released) << c.input_code;
        EXPECT_EQ(event.time, 1234u);
        EXPECT_EQ(KeyboardMessage(event), c.message) << c.input_code;
    }
    // A key the mapping does not know gets virtual key 0.
    EXPECT_EQ(HookEventForKey(KEY_POWER, false, false, 0).virtual_key, 0);
}

TEST(KeyboardHook, DeliversToEveryRegisteredSinkWithItsMessage) {
    auto grab = std::make_unique<ScriptedGrab>();
    ScriptedGrab* typing = grab.get();
    KeyboardHook hook(std::move(grab));
    std::vector<std::string> seen;
    // The sink's id is kept for Unregister; the expected "main 1654 256 66" reads as
    // kKeyboardHookMessage, the key-down message and 'B'.
    const int main_window = hook.Register(kKeyboardHookMessage, [&](int message, int keyboard_message,
                                                                    const KeyboardHookEvent& event) {
        seen.push_back("main " + std::to_string(message) + " " + std::to_string(keyboard_message) + " " +
                       std::to_string(event.virtual_key));
    });
    // The message 0x700 prints as 1792 in the expected strings.
    hook.Register(0x700, [&](int message, int, const KeyboardHookEvent&) {
        seen.push_back("other " + std::to_string(message));
    });
    ASSERT_TRUE(hook.Install());
    EXPECT_TRUE(hook.IsInstalled());
    typing->Type(HookEventForKey(KEY_B, false, false, 1));
    // From here only the other sink sees events, so the release adds "other 1792" but no second
    // "main".
    hook.Unregister(main_window);
    typing->Type(HookEventForKey(KEY_B, true, false, 2));
    EXPECT_EQ(seen, (std::vector<std::string>{"main 1654 256 66", "other 1792", "other 1792"}));
    hook.Uninstall();
    EXPECT_FALSE(hook.IsInstalled());
    // The grab's listener is gone after Uninstall, so this key leaves seen at three entries.
    typing->Type(HookEventForKey(KEY_B, false, false, 3));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(KeyboardHook, InstallFailsWhenTheKeyboardCannotBeTaken) {
    auto grab = std::make_unique<ScriptedGrab>();
    grab->available = false;
    KeyboardHook hook(std::move(grab));
    // Install reports the grab's failed Start and leaves the hook not installed.
    EXPECT_FALSE(hook.Install());
    EXPECT_FALSE(hook.IsInstalled());
}

TEST(SingleKeyCapture, CapturesOnlyWhileActive) {
    UsKeyLayout layout;
    SingleKeyCapture capture(layout);
    // Before Start, keys pass through unnamed.
    EXPECT_EQ(capture.OnKeyEvent('A'), std::nullopt);
    capture.Start();
    EXPECT_EQ(capture.OnKeyEvent('A'), "A");
    EXPECT_EQ(capture.OnKeyEvent(16), "Shift");
    // CapturedKey holds the last key taken while active and keeps it after Stop, while later keys
    // are ignored.
    EXPECT_EQ(capture.CapturedKey(), 16);
    capture.Stop();
    EXPECT_FALSE(capture.IsActive());
    EXPECT_EQ(capture.OnKeyEvent('B'), std::nullopt);
    EXPECT_EQ(capture.CapturedKey(), 16);
}

}  // namespace
}  // namespace tastrel
