// Profiles that follow the application in front, in the whole window on a private X server: the test
// stands in for the window manager that brings two applications of different classes to the front,
// the user's keys come from their own master keyboard, and what the window does shows in the profile
// list, the database and the keys that reach another client.

#include "tests/app/pages/x11_page_fixture.h"
// After gtest (through the fixture): Xlib's macros would break its headers.
#include "app/keys/app_profile_switcher.h"
#include "app/keys/assignment_types.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/macro_page_layout.h"
#include "app/pages/profile_link_panel.h"
#include "app/pages/profile_list_panel.h"
#include "app/pages/settings_page.h"
#include "app/store/app_links.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/popup/menu_wnd.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/pages/macro_page_fixture.h"
#include "tests/app/pages/page_messages.h"
#include "tests/app/platform/test_desktop.h"

namespace tastrel::testing {
namespace {

using Events = std::vector<std::string>;
using Links = std::vector<std::string>;

constexpr int kVkA = 65;
constexpr int kUsageB = 0x05;

// A 2 x 2 icon: opaque red, half-transparent green, clear, opaque blue.
const std::vector<unsigned long> kGameIcon = {2, 2, 0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF};

class ProfilesFollowApplicationsOnX11 : public X11PageTest {
protected:
    // The first profile is the one chosen by hand; the second turns A into B and follows the game.
    void OpenWithGameProfile() {
        OpenConnected();
        ShowPage(kNavKeyAssignment);
        const std::vector<ProfileRecord> profiles = database.GetProfiles();
        ASSERT_EQ(profiles.size(), 3u);
        desk_ = profiles[0].id;
        game_ = profiles[1].id;
        ASSERT_EQ(database.GetActiveProfile(), desk_);
        ASSERT_GT(database.SetKeyAssignment(AssignmentRow(game_, kVkA, kAssignmentKey, kUsageB)), 0);
        ASSERT_TRUE(LinkApplication(database, game_, "TestGame"));
    }

    AppProfileSwitcher& Switcher() { return *window->AppProfiles(); }
    // Brings the window to the front as the window manager does, and waits until the main window
    // heard of it.
    void Front(const TestAppWindow& app, const std::string& class_name) {
        window_manager_.Activate(app.Id());
        ASSERT_TRUE(WaitFor([&] { return Switcher().ApplicationInFront().class_name == class_name; })) << class_name;
    }
    // Waits until the profile is in use everywhere the window keeps it, and the job that sends it ran.
    void ExpectInUse(int profile_id) {
        ASSERT_TRUE(WaitFor([&] { return database.GetActiveProfile() == profile_id; })) << profile_id;
        SettleJobs();
        EXPECT_EQ(window->State().active_profile, profile_id);
        auto* list = FindAs<quorvi::DListBox>(ProfileListPanel::kListId);
        EXPECT_EQ(list->GetCurData(), profile_id) << "the list marks it";
    }
    Events TypeA() {
        fingers_.Tap("a");
        return recorder_.Take(2);
    }
    std::string LinkLine() {
        auto* line = FindAs<quorvi::MText>(ProfileLinkPanel::kLinkLineId);
        return line->IsVisible() ? line->GetTitle() : std::string();
    }
    ProfileListPanel& Profiles() {
        return dynamic_cast<KeyAssignmentPage&>(*window->FindPage(kKeyAssignmentPageId)).Profiles();
    }

    int desk_ = 0;
    int game_ = 0;
    FingerKeyboard fingers_;
    KeyRecorder recorder_{fingers_.MasterKeyboard()};
    TestWindowManager window_manager_;
    TestAppWindow game_window_{{"testgame", "TestGame", "A game", 0, kGameIcon, 0, 0}};
    TestAppWindow editor_window_{{"testeditor", "TestEditor", "An editor", 0, {}, 200, 0}};
};

TEST_F(ProfilesFollowApplicationsOnX11, TheLinkedProfileIsInUseWhileItsApplicationIsInFront) {
    OpenWithGameProfile();
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"}));

    Front(game_window_, "TestGame");
    ExpectInUse(game_);
    EXPECT_EQ(TypeA(), (Events{"+b", "-b"})) << "the engine remaps the game's keys";
    EXPECT_EQ(LinkLine(), "Linked to: TestGame");

    Front(editor_window_, "TestEditor");
    ExpectInUse(desk_);
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"})) << "the profile chosen by hand is back";
    EXPECT_EQ(LinkLine(), "");
}

TEST_F(ProfilesFollowApplicationsOnX11, TurnedOffInTheSettingsNothingFollowsUntilTurnedOnAgain) {
    OpenWithGameProfile();
    ShowPage(kNavSettings);
    auto* follow = FindAs<quorvi::CCheckButton>(SettingsPage::kFollowFrontApplicationId);
    ASSERT_EQ(follow->GetCheck(), 1) << "on unless the user turned it off";
    ClickOn(SettingsPage::kFollowFrontApplicationId);
    EXPECT_EQ(follow->GetCheck(), 0);
    EXPECT_EQ(window->Settings().ReadSetting(kSettingAppProfilesOff), 1) << "kept for the next start";

    Front(game_window_, "TestGame");
    SettleJobs();
    EXPECT_EQ(database.GetActiveProfile(), desk_);
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"}));

    // Turned on again, the application in front counts at once.
    ClickOn(SettingsPage::kFollowFrontApplicationId);
    EXPECT_EQ(window->Settings().ReadSetting(kSettingAppProfilesOff), 0);
    ExpectInUse(game_);
}

TEST_F(ProfilesFollowApplicationsOnX11, ASwitchWaitsWhileADialogIsOpenOrAMacroRecords) {
    OpenWithGameProfile();
    // A question of the settings page is open while the game comes to the front: the profile stays until
    // the question is answered.
    ShowPage(kNavSettings);
    int in_use_while_open = 0;
    WhenWindowShows(CUIMessageBox::kTitle, [&](quorvi::HWND box) {
        window_manager_.Activate(game_window_.Id());
        quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
        auto id = std::make_shared<quorvi::UINT>(0);
        *id = ws.AddTickTimer(1, [this, id, box, &in_use_while_open](quorvi::UINT) {
            if (Switcher().ApplicationInFront().class_name != "TestGame") return;
            quorvi::WindowSystem::Instance().RemoveTickTimer(*id);
            in_use_while_open = database.GetActiveProfile();
            ClickIn(box, AnswerPoint(BoxAnswer::Second));
        });
    });
    ClickOn(SettingsPage::kResetKeysId);
    EXPECT_EQ(in_use_while_open, desk_);
    ExpectInUse(game_);

    // A macro records while the editor comes to the front: the game's profile stays until it stops.
    ShowPage(kNavMacros);
    ClickOn(kNewMacroId);
    auto grab = std::make_shared<ScriptedGrab::State>();
    make_keyboard_grab = ScriptedGrab::Maker(grab);
    ClickOn(kStartRecordingId);
    ASSERT_TRUE(grab->Grabbed());
    Front(editor_window_, "TestEditor");
    SettleJobs();
    EXPECT_EQ(database.GetActiveProfile(), game_);
    ClickOn(kStopRecordingId);
    ExpectInUse(desk_);
}

TEST_F(ProfilesFollowApplicationsOnX11, TheMenuLinksARunningApplicationOrAPickedWindow) {
    OpenWithGameProfile();
    window_manager_.ListClients({game_window_.Id(), editor_window_.Id()});
    const int third = database.GetProfiles()[2].id;

    // The third profile's menu offers the applications with windows, the game with its icon.
    quorvi::MenuWnd* menu = Profiles().OpenMenu(2);
    ASSERT_NE(menu, nullptr);
    quorvi::MenuWnd* offer = menu->GetItem(ProfileLinkPanel::kMenuLinkSubMenu)->GetPopupMenu();
    ASSERT_NE(offer, nullptr);
    quorvi::MenuItem* game_entry = offer->GetItem(ProfileLinkPanel::kMenuLinkFirst);
    quorvi::MenuItem* editor_entry = offer->GetItem(ProfileLinkPanel::kMenuLinkFirst + 1);
    ASSERT_NE(game_entry, nullptr);
    ASSERT_NE(editor_entry, nullptr);
    EXPECT_EQ(std::string(game_entry->GetTitle()), "TestGame  \u2013  A game");
    EXPECT_EQ(std::string(editor_entry->GetTitle()), "TestEditor  \u2013  An editor");
    EXPECT_EQ(offer->GetItem(ProfileLinkPanel::kMenuLinkFirst + 2), nullptr) << "one entry per application";
    EXPECT_TRUE(game_entry->HasIcon());
    EXPECT_FALSE(editor_entry->HasIcon());
    menu->CloseWindow();

    // Choosing the game moves its link to this profile.
    window->PostMessage(kMsgProfileListMenu, 0, ProfileLinkPanel::kMenuLinkFirst);
    ui.Pump();
    EXPECT_EQ(ReadAppLinks(database, third).Names(), Links{"TestGame"});
    EXPECT_TRUE(ReadAppLinks(database, game_).IsEmpty()) << "one application, one profile";
    EXPECT_EQ(LinkLine(), "Linked to: TestGame");

    // Picking: the next window clicked.
    Profiles().OpenMenu(2)->CloseWindow();
    window->PostMessage(kMsgProfileListMenu, 0, ProfileLinkPanel::kMenuPickWindow);
    ui.Pump();
    EXPECT_EQ(LinkLine(), Text(1024)) << "the line asks for the click";
    ASSERT_TRUE(WaitUntil([] { return IsInputGrabbed(); }));
    ClickAt(200 + TestAppWindow::kSide / 2, TestAppWindow::kSide / 2, 1);
    ASSERT_TRUE(WaitFor([&] { return ReadAppLinks(database, third).Names().size() == 2; }));
    EXPECT_EQ(ReadAppLinks(database, third).Names(), (Links{"TestGame", "TestEditor"}));
    EXPECT_EQ(LinkLine(), "Linked to: TestGame, TestEditor");

    // A click on the bare desktop names no application: the user is told.
    Profiles().OpenMenu(2)->CloseWindow();
    window->PostMessage(kMsgProfileListMenu, 0, ProfileLinkPanel::kMenuPickWindow);
    ui.Pump();
    ASSERT_TRUE(WaitUntil([] { return IsInputGrabbed(); }));
    ForgetTextsAsked();
    const auto answered = AnswerNextMessage(BoxAnswer::Only);
    ClickAt(1000, 800, 1);
    ASSERT_TRUE(WaitFor([&] { return *answered; }));
    EXPECT_TRUE(TextAsked(1028));

    // Removing a link: the menu of a linked profile lists its links.
    menu = Profiles().OpenMenu(2);
    quorvi::MenuWnd* unlink = menu->GetItem(ProfileLinkPanel::kMenuUnlinkSubMenu)->GetPopupMenu();
    ASSERT_NE(unlink, nullptr);
    EXPECT_EQ(std::string(unlink->GetItem(ProfileLinkPanel::kMenuUnlinkFirst)->GetTitle()), "TestGame");
    menu->CloseWindow();
    window->PostMessage(kMsgProfileListMenu, 0, ProfileLinkPanel::kMenuUnlinkFirst);
    ui.Pump();
    EXPECT_EQ(ReadAppLinks(database, third).Names(), Links{"TestEditor"});
    EXPECT_EQ(LinkLine(), "Linked to: TestEditor");
}

TEST_F(ProfilesFollowApplicationsOnX11, AnExportedProfileKeepsItsLinksWhenImported) {
    OpenWithGameProfile();
    const std::string exported = folder.File("Game.xml");
    auto* list = FindAs<quorvi::DListBox>(ProfileListPanel::kListId);
    const quorvi::CRect second = list->GetItemRect(1);
    ui.Click(*window, {second.left + 40, (second.top + second.bottom) / 2});
    SettleJobs();
    chooser.Answer(exported);
    ClickOn(ProfileListPanel::kExportId);
    ASSERT_TRUE(database.DeleteProfile(game_));

    chooser.Answer(exported);
    ClickOn(ProfileListPanel::kImportId);
    SettleJobs();
    const int imported = database.GetActiveProfile();
    ASSERT_NE(imported, game_);
    EXPECT_EQ(ReadAppLinks(database, imported).Names(), Links{"TestGame"});

    // The first profile chosen by hand again; the game brings the imported one.
    const quorvi::CRect first = list->GetItemRect(0);
    ui.Click(*window, {first.left + 40, (first.top + first.bottom) / 2});
    SettleJobs();
    Front(game_window_, "TestGame");
    ExpectInUse(imported);
    EXPECT_EQ(TypeA(), (Events{"+b", "-b"}));
}

}  // namespace
}  // namespace tastrel::testing
