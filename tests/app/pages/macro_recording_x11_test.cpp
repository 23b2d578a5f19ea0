// Recording macros on the macro page with real key events: the page takes the keyboard of a private X
// server, the user's fingers are XTest events, and another client's window shows what else got keys.
// A recorded macro then plays back at that server through the program's virtual keyboard.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/keys/assignment_types.h"
#include "app/keys/key_layout.h"
#include "app/keys/x11_keyboard_grab.h"
#include "app/keys/xtest_virtual_device.h"
#include "quorviui/keyboard/dlist_box.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/pages/macro_page_fixture.h"

namespace tastrel::testing {
namespace {

using Texts = std::vector<std::string>;
using std::chrono::milliseconds;

class MacroRecordingOnX11 : public MacroPageTest {
protected:
    MacroRecordingOnX11() {
        make_keyboard_grab = [] { return std::unique_ptr<KeyboardGrab>(std::make_unique<X11KeyboardGrab>()); };
    }
    // The key names came from the private server's layout: its connection closes while the server is up,
    // once the window that names keys with it is gone.
    ~MacroRecordingOnX11() override {
        window.reset();
        ui.Pump();
        KeyLayout::ReplaceCurrent(nullptr);
    }

    // Records the fingers' keys into a new macro with the delay mode chosen by `choose_mode`; its id.
    int Record(const std::function<void()>& choose_mode, const std::function<void()>& type, std::size_t records) {
        ClickOn(kNewMacroId);
        const int macro = SelectedMacro();
        choose_mode();
        ClickOn(kStartRecordingId);
        EXPECT_TRUE(Find(kStopRecordingId)->IsVisible()) << "recording did not start";
        type();
        EXPECT_TRUE(WaitFor([&] { return ShownRecords().size() >= records; })) << "the keys were not recorded";
        ClickOn(kStopRecordingId);
        return macro;
    }
    std::vector<int> StoredDelays(int macro_id) {
        std::vector<int> delays;
        for (const MacroEventRecord& event : database.GetMacroEvents(macro_id)) delays.push_back(event.delay_time);
        return delays;
    }

    // The grab takes the core keyboard, which every keyboard of a usual setup feeds.
    FingerKeyboard fingers_{FingerKeyboard::Device::CoreKeyboard};
    KeyRecorder other_window_{0};
};

TEST_F(MacroRecordingOnX11, AHeldKeyIsOneDownAndOneUpAndNoKeyReachesAnotherWindow) {
    OpenMacroPage();
    const int macro = Record([] {}, [&] {
        fingers_.Press("s");
        std::this_thread::sleep_for(milliseconds(800));  // held past the auto-repeat delay
        fingers_.Release("s");
        fingers_.Tap("Return");
    }, 4);
    EXPECT_EQ(StoredRecords(macro).size(), 4u);
    const std::vector<MacroEventRecord> events = database.GetMacroEvents(macro);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].desc, "S");
    EXPECT_EQ(events[0].type, kRecordKeyDown);
    EXPECT_EQ(events[1].type, kRecordKeyUp);
    EXPECT_EQ(events[2].desc, "Enter");
    EXPECT_EQ(other_window_.Take(0), Texts{}) << "keys pressed while recording went elsewhere too";

    // Once stopped, the keyboard is everybody's again.
    fingers_.Tap("a");
    EXPECT_EQ(other_window_.Take(2), (Texts{"+a", "-a"}));
}

TEST_F(MacroRecordingOnX11, RecordedDelaysAreTheMeasuredPausesAndTheLastRecordHasNone) {
    OpenMacroPage();
    const auto pause = milliseconds(120);
    const int macro = Record([&] { ClickOn(kRecordedDelaysId); }, [&] {
        fingers_.Press("a");
        std::this_thread::sleep_for(pause);
        fingers_.Release("a");
    }, 2);
    const std::vector<int> delays = StoredDelays(macro);
    ASSERT_EQ(delays.size(), 2u);
    // The server stamps each event; a slow machine only lengthens the pause it measured.
    EXPECT_GE(delays[0], 119);
    EXPECT_LT(delays[0], 1500);
    EXPECT_EQ(delays[1], 0);
}

TEST_F(MacroRecordingOnX11, AFixedDelayOfFiftyGoesToEveryRecordButTheLast) {
    OpenMacroPage();
    const int macro = Record(
        [&] {
            ClickOn(kFixedDelayRadioId);
            EnterInto(kFixedDelayId, "50");
        },
        [&] {
            fingers_.Tap("a");
            fingers_.Tap("b");
        },
        4);
    EXPECT_EQ(StoredDelays(macro), (std::vector<int>{50, 50, 50, 0}));
}

TEST_F(MacroRecordingOnX11, ARecordedMacroOnAKeyPlaysAtTheServerInOrder) {
    own_virtual_keyboard = std::make_unique<VHidev>(std::make_unique<XTestVirtualDeviceFinder>());
    OpenMacroPage();
    ClickOn(kNewMacroId);
    KeyAssignmentRecord row;
    row.profile = window->State().active_profile;
    row.key_code = 'Q';
    row.macro_type = kAssignmentMacro;
    row.macro_value = SelectedMacro();
    ASSERT_GT(database.SetKeyAssignment(row), 0);
    ClickOn(kStartRecordingId);
    fingers_.Tap("t");
    fingers_.Press("Shift_L");
    fingers_.Tap("a");
    fingers_.Release("Shift_L");
    ASSERT_TRUE(WaitFor([&] { return ShownRecords().size() >= 6; }));
    // Stopping stores the records, and the key monitor learns the macro's key.
    ClickOn(kStopRecordingId);
    ASSERT_EQ(other_window_.Take(0), Texts{});

    filter->Queue({'Q', 0, true});
    filter->Queue({'Q', 0, false});
    EXPECT_EQ(other_window_.Take(6), (Texts{"+t", "-t", "+Shift_L", "+a", "-a", "-Shift_L"}));
}

}  // namespace
}  // namespace tastrel::testing
