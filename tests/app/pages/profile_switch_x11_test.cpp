// Switching profiles in the list changes which keys the program remaps, seen at a real X server: the
// user's key presses come from their own master keyboard and another client's window records what
// reaches it.

#include "tests/app/pages/x11_page_fixture.h"
// After gtest (through the fixture): Xlib's macros would break its headers.
#include "app/keys/assignment_types.h"
#include "app/pages/profile_list_panel.h"
#include "quorviui/keyboard/dlist_box.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/keys/x11_test_support.h"

namespace tastrel::testing {
namespace {

using Events = std::vector<std::string>;

constexpr int kVkA = 65;
constexpr int kUsageB = 0x05;

class ProfileSwitchOnX11 : public X11PageTest {
protected:
    void ChooseRow(int row) {
        auto* list = FindAs<quorvi::DListBox>(ProfileListPanel::kListId);
        const quorvi::CRect rect = list->GetItemRect(row);
        ui.Click(*window, {rect.left + 40, (rect.top + rect.bottom) / 2});
        SettleJobs();
    }

    FingerKeyboard fingers_;
    KeyRecorder recorder_{fingers_.MasterKeyboard()};
};

TEST_F(ProfileSwitchOnX11, TheKeysThatAreRemappedFollowTheProfileChosen) {
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    const std::vector<ProfileRecord> profiles = database.GetProfiles();
    ASSERT_EQ(profiles.size(), 3u);
    // Only the second profile turns A into B.
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(profiles[1].id, kVkA, kAssignmentKey, kUsageB)), 0);

    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+a", "-a"})) << "the first profile leaves A alone";

    ChooseRow(1);
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+b", "-b"}));

    ChooseRow(0);
    fingers_.Tap("a");
    EXPECT_EQ(recorder_.Take(2), (Events{"+a", "-a"})) << "switching back gives A back";
}

}  // namespace
}  // namespace tastrel::testing
