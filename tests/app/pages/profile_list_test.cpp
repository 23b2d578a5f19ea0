// The profile list of the key-assignment page as a user works it: switching, making, renaming, deleting,
// importing and exporting profiles, with what each leaves in the database, the window state and the
// key monitor.

#include <chrono>
#include <filesystem>

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/pages/profile_list_panel.h"
#include "app/keys/trigger_table.h"
#include "app/store/profile_exchange.h"
#include "app/window/window_messages.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/pages/page_fixture.h"
#include "tests/app/pages/page_messages.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {
namespace {

using Panel = ProfileListPanel;

// Helpers read the same profiles three ways: the list control as the user sees it, the stored
// records in the database, and the requests sent to the key monitor's filter.
class ProfileListTest : public PageTest {
protected:
    void OpenOnList() {
        OpenConnected();
        ShowPage(kNavKeyAssignment);
    }
    quorvi::DListBox& List() { return *FindAs<quorvi::DListBox>(Panel::kListId); }
    // Reads the texts the list shows, in list order; these can differ from the stored names, since
    // default names are shown in the current language.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < List().GetItemCount(); ++i) rows.push_back(List().GetItemText(i));
        return rows;
    }
    std::string SelectedRow() { return List().GetItemText(List().GetCurSel()); }
    // Each row carries its profile id as item data, so tests compare rows with database ids
    // without relying on the order of stored records.
    int IdOfRow(int row) { return int(List().GetItemData(row)); }
    // Clicks 40 pixels in from the row's left edge at its vertical middle; for a row from top 20
    // to bottom 40 that is y 30. SettleJobs then lets the background jobs started by the switch
    // finish before the test looks.
    void ClickRow(int row) {
        const quorvi::CRect rect = List().GetItemRect(row);
        ui.Click(*window, {rect.left + 40, (rect.top + rect.bottom) / 2});
        SettleJobs();
    }
    // Names exactly as stored, in the order GetProfiles returns them, unlike Rows which gives what
    // the list displays.
    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        for (const ProfileRecord& profile : database.GetProfiles()) names.push_back(profile.name);
        return names;
    }
    // Renames the selected entry as the user does: the rename button, the new text, Return.
    void RenameSelectedTo(const std::string& text) {
        ClickOn(Panel::kRenameId);
        ASSERT_GE(List().GetEditIndex(), 0) << "the rename field is open";
        // Typing an empty string presses no key, so an empty name is entered as a Delete press
        // before Return commits it.
        if (text.empty()) {
            PressKey(quorvi::VK_DELETE);
        } else {
            ui.Type(*window, text);
        }
        PressKey(quorvi::VK_RETURN);
    }
    // Every key code the key monitor withholds now: the last table it was given.
    std::vector<int> WithheldKeys() {
        // Keeps only the last set-trigger-table request, so an empty result means either that no
        // table was sent or that the last one withholds nothing.
        std::vector<int> withheld;
        for (const ControlRequest& request : filter->Requests()) {
            if (request.code == HidUsbFilter::kSetTriggerTable) withheld = WithheldKeyCodes(request.input);
        }
        return withheld;
    }
};

TEST_F(ProfileListTest, ShowsTheProfilesWithTheActiveOneMarkedAndSwitchesOnAClick) {
    OpenOnList();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile 1", "Profile 2", "Profile 3"}));
    EXPECT_EQ(List().GetCurSel(), 0);
    EXPECT_EQ(database.GetActiveProfile(), IdOfRow(0));

    const int third = IdOfRow(2);
    // The third profile gets an A assignment so that switching to it shows up in the key monitor's
    // table, while the first profile has none.
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(third, 'A', 2, 0x05)), 0);
    ClickRow(2);
    EXPECT_EQ(window->State().active_profile, third);
    EXPECT_EQ(database.GetActiveProfile(), third) << "the choice holds for the next start";
    // A profile switch starts again on key layer 0.
    EXPECT_EQ(window->State().key_layer, 0);
    EXPECT_EQ(WithheldKeys(), std::vector<int>{'A'}) << "the key monitor withholds the new profile's keys";
    EXPECT_EQ(List().GetCurSel(), 2) << "the list still marks it after the keyboard took the profile";

    ClickRow(0);
    EXPECT_TRUE(WithheldKeys().empty()) << "the first profile has no assignment";
}

TEST_F(ProfileListTest, NewProfilesTakeTheFirstFreeNumberOfTheCurrentLanguageAndBecomeActive) {
    // The language is set before the window opens, so the default names are shown in Portuguese
    // from the first fill.
    ProcessState::Instance().SetLanguageId(kLanguagePortugueseBrazil);
    OpenOnList();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Perfil 1", "Perfil 2", "Perfil 3"}));
    // The window takes no clicks while the worker sends the first new profile: the second waits for it.
    ClickOn(Panel::kNewId);
    SettleJobs();
    ClickOn(Panel::kNewId);
    SettleJobs();
    // Numbers 4 and 5 follow the existing 1 to 3, and the last one made is the selected and active
    // profile.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Perfil 1", "Perfil 2", "Perfil 3", "Perfil 4", "Perfil 5"}));
    EXPECT_EQ(SelectedRow(), "Perfil 5");
    EXPECT_EQ(database.GetActiveProfile(), IdOfRow(4));
    EXPECT_EQ(window->State().active_profile, IdOfRow(4));
    EXPECT_EQ(StoredNames().back(), "Perfil 5");
}

TEST_F(ProfileListTest, TwoHundredProfilesAreTheMost) {
    OpenOnList();
    // Extras are added straight to the database from number 4 up, so with the 3 default profiles
    // the list holds exactly kMostProfiles entries.
    for (int i = 4; i <= Panel::kMostProfiles; ++i) {
        ProfileRecord extra;
        extra.name = "Extra " + std::to_string(i);
        ASSERT_GT(database.AddProfile(extra), 0);
    }
    ClickRow(0);  // the list is filled again once the keyboard took the profile
    ASSERT_EQ(List().GetItemCount(), Panel::kMostProfiles);

    // At the limit New is refused with message 295, and Import is refused before the file dialog
    // opens, so the answer queued for the chooser is never taken.
    ForgetTextsAsked();
    const auto answered = AnswerNextMessage(BoxAnswer::Only);
    ClickOn(Panel::kNewId);
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(TextAsked(295));
    chooser.Answer(folder.File("never-asked.xml"));
    AnswerNextMessage(BoxAnswer::Only);
    ClickOn(Panel::kImportId);
    EXPECT_TRUE(chooser.Requests().empty()) << "an import would make the 201st as well";
    EXPECT_EQ(List().GetItemCount(), Panel::kMostProfiles);
    EXPECT_EQ(database.GetProfiles().size(), std::size_t(Panel::kMostProfiles));
}

TEST_F(ProfileListTest, DeletingAsksAndTheEntryBeforeTakesOverEverywhere) {
    OpenOnList();
    const int first = IdOfRow(0), second = IdOfRow(1), third = IdOfRow(2);
    // The first profile gets a Q assignment so that its keys show as withheld once it takes over.
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(first, 'Q', 2, 0x05)), 0);

    ClickRow(1);
    // The second answer is No, and the entry stays.
    AnswerNextMessage(BoxAnswer::Second);
    ClickOn(Panel::kDeleteId);
    EXPECT_EQ(Rows().size(), 3u) << "no keeps the profile";

    AnswerNextMessage(BoxAnswer::First);
    ClickOn(Panel::kDeleteId);
    // The selected second entry is deleted, and the entry before it, the first, becomes active in
    // the database, the window state and the key monitor.
    SettleJobs();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile 1", "Profile 3"}));
    EXPECT_EQ(SelectedRow(), "Profile 1");
    EXPECT_EQ(database.GetActiveProfile(), first);
    EXPECT_EQ(window->State().active_profile, first);
    EXPECT_EQ(WithheldKeys(), std::vector<int>{'Q'}) << "the profile now in use has its keys withheld";
    std::string name;
    EXPECT_FALSE(database.GetProfileName(second, name));

    // The first entry deleted: the new first one takes over.
    AnswerNextMessage(BoxAnswer::First);
    ClickOn(Panel::kDeleteId);
    SettleJobs();
    EXPECT_EQ(Rows(), std::vector<std::string>{"Profile 3"});
    EXPECT_EQ(database.GetActiveProfile(), third);
    EXPECT_TRUE(WithheldKeys().empty());

    // The last one stays, without a question.
    ModalWatchdog watchdog(CUIMessageBox::kTitle, std::chrono::seconds(2));
    ClickOn(Panel::kDeleteId);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Profile 3"});
}

TEST_F(ProfileListTest, RenamingKeepsAllowedNamesAndPutsRefusedOnesBack) {
    OpenOnList();
    const int id = IdOfRow(0);
    // Each case gives the typed text, the name the list and database must hold afterwards, and
    // whether message 330 is shown. A refused name keeps the previous one, so every refused case
    // expects Gaming.
    const struct {
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {
        {"Gaming", "Gaming", false},
        {"My SHIT list", "Gaming", true},  // a blocked word in capitals
        {"", "Gaming", true},
        {"   ", "Gaming", true},
        {"Perfil de jogo", "Perfil de jogo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ForgetTextsAsked();
        // Only a refused name has a box to answer; for an allowed one the watchdog checks that no
        // box appears.
        const auto answered = c.refused ? AnswerNextMessage(BoxAnswer::Only) : nullptr;
        ModalWatchdog unasked(CUIMessageBox::kTitle, std::chrono::seconds(2));
        RenameSelectedTo(c.typed);
        EXPECT_FALSE(unasked.Fired()) << "an allowed name is taken without a word";
        if (answered) {
            EXPECT_TRUE(*answered);
        }
        EXPECT_EQ(TextAsked(330), c.refused);
        EXPECT_EQ(Rows().front(), c.shown);
        std::string stored;
        ASSERT_TRUE(database.GetProfileName(id, stored));
        EXPECT_EQ(stored, c.shown);
    }
}

TEST_F(ProfileListTest, AFillThatComesDuringARenameWaitsForItsEnd) {
    OpenOnList();
    ClickOn(Panel::kRenameId);
    ASSERT_GE(List().GetEditIndex(), 0);
    // A profile-applied message asks for a fill of the list. Arriving while the rename field is
    // open, the fill is held back, so the field and the text typed into it last until Return.
    window->PostMessage(kMsgProfileApplied, 0, 0);
    ui.Pump();
    EXPECT_GE(List().GetEditIndex(), 0) << "the field stays over its entry";
    // The other pages send what they show of the profile; the window takes no keys while that job runs.
    SettleJobs();
    EXPECT_GE(List().GetEditIndex(), 0);
    ui.Type(*window, "Work");
    PressKey(quorvi::VK_RETURN);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Work", "Profile 2", "Profile 3"}));
}

TEST_F(ProfileListTest, TheListsMenuOpensOnTheEntryAndItsCommandsAct) {
    OpenOnList();
    const quorvi::CRect second = List().GetItemRect(1);
    // A right click selects and activates the entry under the cursor before the menu shows, so the
    // menu's commands act on that entry.
    ui.Click(*window, {second.left + 40, (second.top + second.bottom) / 2}, quorvi::MouseButton::Right);
    SettleJobs();
    EXPECT_NE(FindWindowTitled("Menu Window"), 0u);
    EXPECT_EQ(SelectedRow(), "Profile 2") << "the menu acts on the entry it was opened on";
    EXPECT_EQ(database.GetActiveProfile(), IdOfRow(1));

    // The commands arrive as the menu posts them.
    quorvi::WindowSystem::Instance().PostMessage(FindWindowTitled("Menu Window"), quorvi::WM_CLOSE, 0, 0);
    window->PostMessage(kMsgProfileListMenu, 0, Panel::kMenuRename);
    ui.Pump();
    EXPECT_EQ(List().GetEditIndex(), 1);
    ui.Type(*window, "Work");
    PressKey(quorvi::VK_RETURN);
    AnswerNextMessage(BoxAnswer::First);
    window->PostMessage(kMsgProfileListMenu, 0, Panel::kMenuDelete);
    ui.Pump();
    SettleJobs();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile 1", "Profile 3"}));
}

TEST_F(ProfileListTest, ExportedProfilesComeBackUnderTheirFileName) {
    OpenOnList();
    const int first = IdOfRow(0);
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(first, 'W', 2, 0x1A)), 0);
    // The name comes back as Gaming from Gaming.old.xml: everything from the first dot of the file
    // name is dropped, not only the .xml.
    const std::string exported = folder.File("Gaming.old.xml");

    // No answer stands for a dialog the user cancelled.
    chooser.Answer(std::nullopt);
    ClickOn(Panel::kExportId);
    EXPECT_FALSE(std::filesystem::exists(exported)) << "a cancelled dialog writes nothing";
    chooser.Answer(exported);
    ClickOn(Panel::kExportId);
    ASSERT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ(chooser.Requests().back().kind, FileDialogRequest::Kind::Save);

    ForgetTextsAsked();
    AnswerNextMessage(BoxAnswer::Only);
    // A path inside a folder that does not exist cannot be written, and message 952 is expected.
    chooser.Answer(folder.File("no-such-folder/x.xml"));
    ClickOn(Panel::kExportId);
    EXPECT_TRUE(TextAsked(952)) << "a file that cannot be written is reported";

    chooser.Answer(exported);
    ClickOn(Panel::kImportId);
    SettleJobs();
    EXPECT_EQ(Rows().back(), "Gaming");
    EXPECT_EQ(SelectedRow(), "Gaming");
    // The imported profile is added as the fourth row, index 3, after the three defaults, and
    // brings back the exported W assignment.
    const int imported = IdOfRow(3);
    EXPECT_EQ(database.GetActiveProfile(), imported);
    EXPECT_EQ(window->State().active_profile, imported);
    EXPECT_EQ(database.GetKeyAssignments(imported, 0).size(), 1u);
    EXPECT_EQ(WithheldKeys(), std::vector<int>{'W'});
}

TEST_F(ProfileListTest, AFileThatBringsNoProfileIsExplainedAndAddsNothing) {
    OpenOnList();
    const std::vector<std::string> before = Rows();
    const int active = database.GetActiveProfile();
    const std::string not_xml = folder.File("notes.xml");
    const std::string a_macro = folder.File("macro.xml");
    WriteFile(not_xml, "just some words");
    WriteFile(a_macro, "<?xml version=\"1.0\"?><Macro><Name>M</Name></Macro>");
    // Each file yields no profile: text that is not XML, the XML of a macro, and a file that does
    // not exist. Each must show its own message and leave the list and the active profile
    // unchanged.
    const std::pair<std::string, int> cases[] = {
        {not_xml, kImportNotAProfileText},
        {a_macro, kImportNotAProfileText},
        {folder.File("missing.xml"), kImportUnreadableText},
    };
    for (const auto& [file, text] : cases) {
        ForgetTextsAsked();
        const auto answered = AnswerNextMessage(BoxAnswer::Only);
        chooser.Answer(file);
        ClickOn(Panel::kImportId);
        SettleJobs();
        EXPECT_TRUE(*answered) << file;
        EXPECT_TRUE(TextAsked(text)) << file;
        EXPECT_EQ(Rows(), before) << file;
        EXPECT_EQ(database.GetActiveProfile(), active) << file;
    }
}

TEST_F(ProfileListTest, DefaultNamesFollowTheLanguageAndOthersStayAsStored) {
    OpenOnList();
    // Only the renamed first profile has a name of its own; the switch of language translates the
    // untouched default names on screen, while the database keeps them in English.
    RenameSelectedTo("Gaming");
    SwitchLanguage(kLanguagePortugueseBrazil);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gaming", "Perfil 2", "Perfil 3"}));
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Gaming", "Profile 2", "Profile 3"}));
    EXPECT_EQ(SelectedRow(), "Gaming");
}

}  // namespace
}  // namespace tastrel::testing
