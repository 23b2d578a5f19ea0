/*
 * Tests TextPaster.Paste, which puts text on the clipboard, types Ctrl+V on the virtual keyboard,
 * pauses, waits for the clipboard's transfer count to move past its earlier value, and then
 * restores the user's text or clears the clipboard. ScriptedClipboard logs each call so the tests
 * can check that order, and it can refuse SetText to show nothing is typed then.
 */
#include "app/keys/text_paster.h"

#include <gtest/gtest.h>

#include "tests/app/keys/engine_fakes.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using Strings = std::vector<std::string>;
using testing::Describe;
using testing::RecordingDeviceFinder;

// Logs what is done to it; a paste that happened is a fetch by the focused program.
class ScriptedClipboard final : public ClipboardText {
public:
    std::optional<std::string> GetText() override {
        log.push_back("get");
        return text;
    }
    // The call is logged even when refused, and a refusal leaves the old text in place.
    bool SetText(const std::string& value) override {
        log.push_back("set " + value);
        if (!settable) return false;
        text = value;
        return true;
    }
    void Clear() override {
        log.push_back("clear");
        text.reset();
    }
    int TransferCount() const override { return transfers; }
    // This always succeeds at once, so no test here reaches the timeout path; the log keeps the
    // count and timeout passed.
    bool WaitForTransfer(int before, int timeout_ms) override {
        log.push_back("wait " + std::to_string(before) + " " + std::to_string(timeout_ms));
        return true;
    }

    std::optional<std::string> text;
    bool settable = true;
    // A fixed count makes "wait 4 1000" show Paste passing the count it read before typing.
    int transfers = 4;
    Strings log;
};

class TextPasterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(vhidev_.FindVirtualDevice()); }

    RecordingDeviceFinder::State device_;
    VHidev vhidev_{std::make_unique<RecordingDeviceFinder>(device_)};
    RecordingSleeper sleeper_;
    ScriptedClipboard clipboard_;
    TextPaster paster_{clipboard_, vhidev_, sleeper_};
};

TEST_F(TextPasterTest, PastesWithCtrlVAndGivesTheUsersTextBack) {
    clipboard_.text = "user's own";
    EXPECT_TRUE(paster_.Paste("hello"));
    // Ctrl (E0) goes down, V (19) joins it, and both come up in reverse, followed by one 100 ms
    // pause.
    EXPECT_EQ(Describe(device_.written->Take()), (Strings{"keys E0", "keys 19 E0", "keys E0", "keys -"}));
    EXPECT_EQ(sleeper_.Pauses(), std::vector<int>{100});
    // The user's text is read first and set back last, after the wait.
    EXPECT_EQ(clipboard_.log, (Strings{"get", "set hello", "wait 4 1000", "set user's own"}));
    EXPECT_EQ(clipboard_.text, "user's own");
}

TEST_F(TextPasterTest, ClipboardWithoutTextIsEmptiedAgain) {
    EXPECT_TRUE(paster_.Paste("hello"));
    // No prior text means the clipboard is cleared, not set to an empty string.
    EXPECT_EQ(clipboard_.log, (Strings{"get", "set hello", "wait 4 1000", "clear"}));
    EXPECT_EQ(clipboard_.text, std::nullopt);
}

TEST_F(TextPasterTest, NothingIsTypedWhenTheTextCannotBeOffered) {
    clipboard_.text = "user's own";
    clipboard_.settable = false;
    // When the text cannot be set, Paste fails before typing and the user's text stays.
    EXPECT_FALSE(paster_.Paste("hello"));
    EXPECT_TRUE(device_.written->Take().empty());
    EXPECT_EQ(clipboard_.text, "user's own");
}

TEST_F(TextPasterTest, NothingHappensWithoutTheVirtualKeyboard) {
    *device_.connected = false;
    *device_.present = false;
    // Without the device Paste fails before it touches the clipboard at all.
    EXPECT_FALSE(paster_.Paste("hello"));
    EXPECT_TRUE(clipboard_.log.empty());
}

}  // namespace
}  // namespace tastrel
