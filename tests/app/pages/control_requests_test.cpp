// tastrelctl's requests reaching the running program over its socket: each command changes the keyboard
// through the worker, the page on show takes the change at once, and a request the program cannot serve
// is refused while the window goes on.

#include <fstream>
#include <future>

#include "app/pages/profile_list_panel.h"
#include "quorviui/controls/mslider.h"
#include "tests/app/pages/lighting_page_fixture.h"
#include "tests/emulator/python_json.h"

namespace tastrel::testing {
namespace {

constexpr int kVkEscape = 0x1B;

class ControlRequestsTest : public LightingPageTest {
protected:
    // Sends the request from another thread, as tastrelctl does, while the window takes its messages; the
    // jobs it caused have ended when this returns.
    ControlAnswer Request(std::vector<std::string> args) {
        std::future<ControlAnswer> answer = std::async(std::launch::async, [&] {
            ControlAnswer a;
            EXPECT_EQ(SingleInstance::SendControlRequest(folder.Path(), kInstanceName, args, 10000, a),
                      SingleInstance::ControlResult::Answered);
            return a;
        });
        EXPECT_TRUE(WaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        SettleJobs();
        return answer.get();
    }
};

TEST_F(ControlRequestsTest, ModeSetReachesTheKeyboardAndTheLightingPageShowsIt) {
    OpenLighting();
    const ControlAnswer answer = Request({"--emulator", "mode", "set", "single-color", "--colour", "2040ff", "--brightness", "2"});
    ASSERT_EQ(answer.status, kExitOk) << answer.err;
    EXPECT_EQ(Keyboard().light.mode, kK1SingleColour);
    EXPECT_EQ(Keyboard().light.colour, (Rgb{0x20, 0x40, 0xFF}));
    EXPECT_EQ(window->State().current_light_mode, kK1SingleColour);
    EXPECT_EQ(ModeList().GetCurData(), kK1SingleColour);
    EXPECT_EQ(FindAs<quorvi::MSlider>(lighting::kBrightnessId)->GetProgress(), 2);
    // Settled: the page's own refresh folded into the request's update instead of sending the mode twice.
    EXPECT_EQ(Row(kK1SingleColour).brightness, 2);
}

TEST_F(ControlRequestsTest, PaintedKeysShowOnThePageAndReachTheKeyboard) {
    OpenLighting();
    ASSERT_EQ(Request({"paint", "Esc=00ff00"}).status, kExitOk);
    EXPECT_EQ(ModeList().GetCurData(), kK1UserLight);
    const int index = *window->State().Layout()->LightIndex(kVkEscape);
    EXPECT_EQ(Keyboard().key_colours[index], (Rgb{0, 0xFF, 0}));
    EXPECT_EQ(FindAs<quorvi::KeyboardCtrl>(lighting::kViewId)->GetKeyColor(kVkEscape), quorvi::ColorRef::FromRgb(0, 0xFF, 0));
}

TEST_F(ControlRequestsTest, ProfileSwitchShowsInTheProfileList) {
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    SettleJobs();
    ASSERT_EQ(Request({"profile", "switch", "Profile 3"}).status, kExitOk);
    EXPECT_EQ(window->State().active_profile, 3);
    auto* list = FindAs<quorvi::DListBox>(ProfileListPanel::kListId);
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), "Profile 3");
}

TEST_F(ControlRequestsTest, ReadCommandsAnswerFromTheProgramWithJsonThatParses) {
    OpenLighting();
    const ControlAnswer status = Request({"status", "--json"});
    ASSERT_EQ(status.status, kExitOk) << status.err;
    EXPECT_NE(status.out.find("\"emulated\": true"), std::string::npos) << status.out;
    const std::string path = folder.File("status.json");
    std::ofstream(path) << status.out;
    EXPECT_TRUE(PythonJsonRoundTrip({path})) << status.out;
}

TEST_F(ControlRequestsTest, RefusalsLeaveTheWindowWorking) {
    OpenLighting();
    const int mode = window->State().current_light_mode;
    EXPECT_EQ(Request({"mode", "set", "disco"}).status, kExitRefused);
    EXPECT_EQ(Request({"mode"}).status, kExitUsage);
    EXPECT_EQ(window->State().current_light_mode, mode);
    ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    ASSERT_TRUE(WaitFor([&] { return window->Presence().decision.view != ConnectionView::Connected; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Request({"mode", "set", "wave"}).status, kExitNoKeyboard);
    EXPECT_EQ(window->State().current_light_mode, mode);
}

}  // namespace
}  // namespace tastrel::testing
