// The macro page driven as a user drives it: the macro list and its commands, the playback settings,
// recording through a keyboard grab that the test types into, editing, inserting and storing records.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/keys/assignment_types.h"
#include "app/pages/macro_list_panel.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/keyboard/crecord_list.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/pages/macro_page_fixture.h"
#include "tests/app/store/store_test_support.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using Texts = std::vector<std::string>;

// The page tests, each driving recording through a ScriptedGrab.
class MacroPageUseTest : public MacroPageTest {
protected:
    // The grab_ member is set up before this constructor body runs. The maker is installed before
    // any test opens the window, so recording always takes a scripted grab.
    MacroPageUseTest() { make_keyboard_grab = ScriptedGrab::Maker(grab_); }

    bool Grabbed() const { return grab_->Grabbed(); }
    // A key event from the grab; the window takes it at its next turn.
    void Key(bool down, int virtual_key, std::uint32_t time) {
        // Delays in the stored records are the differences between these times. For example, A
        // pressed at 1000 and released at 1620 records "A down 620".
        grab_->Key(down, virtual_key, time);
        ui.Pump();
    }
    // IsVisible and IsEnabled return nonzero for true, so each result is compared with 0 to give a
    // bool.
    bool Shown(quorvi::UINT id) { return Find(id)->IsVisible() != 0; }
    bool Enabled(quorvi::UINT id) { return Find(id)->IsEnabled() != 0; }

    std::shared_ptr<ScriptedGrab::State> grab_ = std::make_shared<ScriptedGrab::State>();
};

// ---- the macro list ----

TEST_F(MacroPageUseTest, NewMacrosTakeTheFirstFreeNumberAndShowTheirEmptyRecords) {
    // "Macro 2" already exists, so the first new macro takes number 1 and the next one takes 3.
    // Each new macro is selected, stored with play count 1, delay type 1 and delay 10, and starts
    // with no records.
    OpenConnected();
    StoreMacro("Macro 2", {{"A", true, 'A', 0}});
    ShowPage(kNavMacros);
    ASSERT_EQ(ListedMacros(), Texts{"Macro 2"});
    EXPECT_EQ(ShownRecords(), Texts{"A down 0"}) << "the first macro is selected and shown";
    ClickOn(kNewMacroId);
    ClickOn(kNewMacroId);
    EXPECT_EQ(ListedMacros(), (Texts{"Macro 2", "Macro 1", "Macro 3"}));
    EXPECT_EQ(StoredMacro(SelectedMacro()), (MacroRecord{SelectedMacro(), "Macro 3", 0, 1, 1, 10}));
    EXPECT_EQ(ShownRecords(), Texts{});
    EXPECT_EQ(Field(kPlayCountId).GetEditText(), "1");
    EXPECT_EQ(Field(kFixedDelayId).GetEditText(), "10");
}

TEST_F(MacroPageUseTest, ACopyTakesTheSettingsAndRecordsUnderAFreeNameAndTheSelectionStays) {
    OpenConnected();
    const int source = StoreMacro("Combo", {{"Q", true, 'Q', 40}, {"Q", false, 'Q', 0}}, 3, 3, 25);
    ShowPage(kNavMacros);
    // The selection stays on the source, so both clicks copy "Combo". The copies take " - 1" and "
    // - 2", keep the settings 3, 3 and 25, and copy the source's records.
    ClickOn(kCopyMacroId);
    ClickOn(kCopyMacroId);
    EXPECT_EQ(ListedMacros(), (Texts{"Combo", "Combo - 1", "Combo - 2"}));
    EXPECT_EQ(SelectedMacro(), source);
    const int copy = int(MacroList().GetItemData(2));
    EXPECT_EQ(StoredMacro(copy), (MacroRecord{copy, "Combo - 2", 0, 3, 3, 25}));
    EXPECT_EQ(StoredRecords(copy), StoredRecords(source));
}

TEST_F(MacroPageUseTest, RenamingStoresTheNewNameAndAnEmptyNameKeepsTheOldOne) {
    OpenConnected();
    const int macro = StoreMacro("Old", {});
    ShowPage(kNavMacros);
    ClickOn(kRenameMacroId);
    ui.Type(*window, "Boss fight");
    PressKey(quorvi::VK_RETURN);
    EXPECT_EQ(ListedMacros(), Texts{"Boss fight"});
    EXPECT_EQ(StoredMacro(macro).name, "Boss fight");

    ClickOn(kRenameMacroId);
    // A name of blanks counts as empty. Return then raises one message box and the old name stays
    // shown and stored.
    ui.Type(*window, "   ");
    EXPECT_EQ(MessageBoxesDuring([&] { PressKey(quorvi::VK_RETURN); }), 1);
    EXPECT_EQ(ListedMacros(), Texts{"Boss fight"});
    EXPECT_EQ(StoredMacro(macro).name, "Boss fight");
}

TEST_F(MacroPageUseTest, DeletingAMacroRemovesItsKeysAndShowsTheMacroAboveWithItsOwnRecords) {
    OpenConnected();
    const int first = StoreMacro("First", {{"A", true, 'A', 10}, {"A", false, 'A', 0}});
    const int second = StoreMacro("Second", {{"B", true, 'B', 10}, {"B", false, 'B', 0}});
    const int third = StoreMacro("Third", {{"C", true, 'C', 0}});
    const auto assign = [&](int key_code, int macro) {
        KeyAssignmentRecord row;
        row.profile = 1;
        row.key_code = key_code;
        row.macro_type = kAssignmentMacro;
        row.macro_value = macro;
        ASSERT_GT(database.SetKeyAssignment(row), 0);
    };
    // Q points at the first macro, and W and E at the second. Deleting the second must remove both
    // of its assignments, leaving only the first macro's.
    assign('Q', first);
    assign('W', second);
    assign('E', second);
    ShowPage(kNavMacros);
    ChooseMacro(1);
    ASSERT_EQ(ShownRecords(), (Texts{"B down 10", "B up 0"}));
    ClickOn(kDeleteMacroId);

    EXPECT_EQ(ListedMacros(), (Texts{"First", "Third"}));
    // The macro above the deleted one becomes selected and its records are shown.
    EXPECT_EQ(SelectedMacro(), first);
    EXPECT_EQ(ShownRecords(), (Texts{"A down 10", "A up 0"}));
    std::vector<int> assigned;
    for (const KeyAssignmentRecord& row : database.GetKeyAssignments(1, 0)) assigned.push_back(row.macro_value);
    EXPECT_EQ(assigned, std::vector<int>{first});
    EXPECT_TRUE(database.GetMacroEvents(second).empty());
    // Editing what is shown now edits the macro above, whose records are intact.
    ChooseRecord(1);
    ClickOn(kMoveRecordUpId);
    EXPECT_EQ(StoredRecords(first), (Texts{"A up 0", "A down 10"}));
    EXPECT_EQ(StoredRecords(third), Texts{"C down 0"});
}

TEST_F(MacroPageUseTest, TheListMenuRunsItsCommands) {
    OpenConnected();
    StoreMacro("Only", {});
    ShowPage(kNavMacros);
    // The command arrives as the message's lParam and runs when the pump delivers the message.
    window->PostMessage(kMsgMacroListCommand, 0, kMacroCommandNew);
    ui.Pump();
    EXPECT_EQ(ListedMacros(), (Texts{"Only", "Macro 1"}));
    window->PostMessage(kMsgMacroListCommand, 0, kMacroCommandDelete);
    ui.Pump();
    EXPECT_EQ(ListedMacros(), Texts{"Only"});

    // A right click on a row opens the menu over it; its first entry makes a macro.
    ui.Click(*window, MacroList().GetItemRect(0).CenterPoint(), quorvi::MouseButton::Right);
    const quorvi::HWND menu = FindWindowTitled("Menu Window");
    ASSERT_NE(menu, 0u);
    ClickIn(menu, {40, 19});
    ui.Pump();
    EXPECT_EQ(ListedMacros(), (Texts{"Only", "Macro 1"}));
}

TEST_F(MacroPageUseTest, AnExportedMacroComesBackByImportUnderTheFilesName) {
    OpenConnected();
    StoreMacro("Sprint", {{"Shift", true, 160, 30}, {"Shift", false, 160, 0}}, 4, 2, 10);
    ShowPage(kNavMacros);
    const std::string file = folder.File("exchange/Sprint again.xml");
    std::filesystem::create_directories(folder.File("exchange"));
    // The chooser's answer is used by the next file dialog. The import takes its macro name from
    // the file name, "Sprint again", and keeps the play count of 4.
    chooser.Answer(file);
    ClickOn(kExportMacroId);
    ASSERT_TRUE(std::filesystem::exists(file));
    chooser.Answer(file);
    ClickOn(kImportMacroId);
    ASSERT_EQ(ListedMacros(), (Texts{"Sprint", "Sprint again"}));
    const int imported = int(MacroList().GetItemData(1));
    EXPECT_EQ(StoredRecords(imported), (Texts{"Shift down 30", "Shift up 0"}));
    EXPECT_EQ(StoredMacro(imported).play_times, 4);

    // Nothing chosen: nothing happens. Nothing selected: the export asks for a macro first.
    ClickOn(kImportMacroId);
    EXPECT_EQ(ListedMacros().size(), 2u);
    MacroList().SetCurSel(-1);
    EXPECT_EQ(MessageBoxesDuring([&] {
                  window->PostMessage(kMsgMacroListCommand, 0, kMacroCommandExport);
                  ui.Pump();
              }),
              1);
}

TEST_F(MacroPageUseTest, AFileThatBringsNoMacroIsExplainedAndAddsNothing) {
    OpenConnected();
    StoreMacro("Kept", {{"A", true, 65, 5}, {"A", false, 65, 0}});
    ShowPage(kNavMacros);
    std::filesystem::create_directories(folder.File("exchange"));
    const std::string not_xml = folder.File("exchange/notes.xml");
    const std::string a_profile = folder.File("exchange/profile.xml");
    WriteFile(not_xml, "just some words");
    WriteFile(a_profile, "<?xml version=\"1.0\"?><Profile><Name>P</Name></Profile>");
    // A file that is not XML, an XML file with no macro and a missing file each raise one box and
    // add nothing. The one stored macro keeps its records.
    for (const std::string& file : {not_xml, a_profile, folder.File("exchange/missing.xml")}) {
        chooser.Answer(file);
        EXPECT_EQ(MessageBoxesDuring([&] { ClickOn(kImportMacroId); }), 1) << file;
        EXPECT_EQ(ListedMacros(), (Texts{"Kept"})) << file;
    }
    EXPECT_EQ(StoredRecords(int(MacroList().GetItemData(0))), (Texts{"A down 5", "A up 0"}));
}

// ---- playback settings ----

TEST_F(MacroPageUseTest, ThePlayCountIsHeldToOneToNinetyNineShownAndStored) {
    OpenConnected();
    const int macro = StoreMacro("Count", {});
    ShowPage(kNavMacros);
    // "0" is raised to 1, "150" is lowered to 99 and "" becomes 1. Both the field and the stored
    // play count show the held value.
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"150", 99}, {"7", 7}, {"", 1}};
    for (const auto& [typed, stored] : cases) {
        EnterInto(kPlayCountId, typed);
        EXPECT_EQ(Field(kPlayCountId).GetEditText(), std::to_string(stored)) << typed;
        EXPECT_EQ(StoredMacro(macro).play_times, stored) << typed;
    }
}

TEST_F(MacroPageUseTest, DelaySettingsAreStoredAsSoonAsTheyChange) {
    OpenConnected();
    const int macro = StoreMacro("Delays", {});
    ShowPage(kNavMacros);
    // The delay field is enabled only with the fixed delay choice. The stored delay types are 1
    // for recorded, 2 for none and 3 for fixed.
    EXPECT_FALSE(Enabled(kFixedDelayId));
    ClickOn(kNoDelaysId);
    EXPECT_EQ(StoredMacro(macro).delay_type, 2);
    ClickOn(kFixedDelayRadioId);
    EXPECT_EQ(StoredMacro(macro).delay_type, 3);
    ASSERT_TRUE(Enabled(kFixedDelayId));
    // 99999 is held to 31000, both in the field and in the store.
    EnterInto(kFixedDelayId, "99999");
    EXPECT_EQ(Field(kFixedDelayId).GetEditText(), "31000");
    EXPECT_EQ(StoredMacro(macro), (MacroRecord{macro, "Delays", 0, 1, 3, 31000}));
    ClickOn(kRecordedDelaysId);
    EXPECT_EQ(StoredMacro(macro).delay_type, 1);
    EXPECT_FALSE(Enabled(kFixedDelayId));
}

TEST_F(MacroPageUseTest, EachMacroShowsItsOwnStoredSettings) {
    OpenConnected();
    StoreMacro("Fixed", {}, 5, 3, 70);
    StoreMacro("Plain", {}, 1, 2, 10);
    ShowPage(kNavMacros);
    // The first macro is selected when the page opens, so "Fixed" shows its count of 5, the fixed
    // delay choice and 70.
    EXPECT_EQ(Field(kPlayCountId).GetEditText(), "5");
    EXPECT_TRUE(FindAs<quorvi::CRadioButton>(kFixedDelayRadioId)->GetCheck());
    EXPECT_EQ(Field(kFixedDelayId).GetEditText(), "70");
    ChooseMacro(1);
    EXPECT_EQ(Field(kPlayCountId).GetEditText(), "1");
    EXPECT_TRUE(FindAs<quorvi::CRadioButton>(kNoDelaysId)->GetCheck());
}

// ---- recording ----

TEST_F(MacroPageUseTest, RecordingTakesTheKeyboardUntilStoppedAndStoresWhatWasTyped) {
    OpenConnected();
    const int macro = StoreMacro("Typed", {{"X", true, 'X', 0}});
    ShowPage(kNavMacros);
    ClickOn(kStartRecordingId);
    ASSERT_TRUE(Grabbed());
    EXPECT_TRUE(Shown(kStopRecordingId));
    EXPECT_FALSE(Shown(kStartRecordingId));
    // While recording, the list, the settings and record editing are disabled, so nothing can
    // change the shown macro under the recording.
    EXPECT_FALSE(Enabled(kMacroListId));
    EXPECT_FALSE(Enabled(kPlayCountId));
    EXPECT_FALSE(Enabled(kMoveRecordUpId));

    Key(true, 'A', 1000);
    // Repeated downs while A is held add no records. Each record's delay is the time to the next
    // event: A down 1620 − 1000 = 620, A up 1700 − 1620 = 80, B down 1730 − 1700 = 30, and the
    // last record 0.
    Key(true, 'A', 1500);  // auto-repeat
    Key(true, 'A', 1533);
    Key(false, 'A', 1620);
    Key(true, 'B', 1700);
    Key(false, 'B', 1730);
    // Recording adds to the records the macro had; the first event has no pause before it.
    EXPECT_EQ(ShownRecords(), (Texts{"X down 0", "A down 620", "A up 80", "B down 30", "B up 0"}));
    // The store is written only when the recording stops. Until then it still holds the single X
    // record.
    EXPECT_EQ(StoredRecords(macro), Texts{"X down 0"}) << "stored when the recording stops";

    ClickOn(kStopRecordingId);
    EXPECT_FALSE(Grabbed());
    EXPECT_TRUE(Shown(kStartRecordingId));
    EXPECT_TRUE(Enabled(kMacroListId));
    EXPECT_EQ(StoredRecords(macro), (Texts{"X down 0", "A down 620", "A up 80", "B down 30", "B up 0"}));
}

TEST_F(MacroPageUseTest, AFixedDelayGoesToEveryRecordButTheLast) {
    OpenConnected();
    const int macro = StoreMacro("Fixed", {});
    ShowPage(kNavMacros);
    ClickOn(kFixedDelayRadioId);
    EnterInto(kFixedDelayId, "50");
    ClickOn(kStartRecordingId);
    // The recorded gaps, such as the 7997 ms before B, are replaced by 50 for every record but the
    // last.
    Key(true, 'A', 1000);
    Key(false, 'A', 1003);
    Key(true, 'B', 9000);
    Key(false, 'B', 9001);
    ClickOn(kStopRecordingId);
    EXPECT_EQ(StoredRecords(macro), (Texts{"A down 50", "A up 50", "B down 50", "B up 0"}));
}

TEST_F(MacroPageUseTest, RecordingEndsAndKeepsItsRecordsWhenThePageLosesTheUser) {
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"another page", [this] { ShowPage(kNavLighting); }},
        {"the window hidden", [this] { window->ShowWindow(quorvi::SW_HIDE); }},
        {"the program ended", [this] { window->PostMessage(kMsgExitRequest, kExitRequestCode, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own window. The database keeps earlier cases' macros, so the row is
        // found by this case's macro id.
        OpenConnected();
        const int macro = StoreMacro(c.what, {});
        ShowPage(kNavMacros);
        ChooseMacro(MacroList().FindItemData(macro));
        ClickOn(kStartRecordingId);
        ASSERT_TRUE(Grabbed());
        Key(true, 'K', 10);
        Key(false, 'K', 20);
        // However the page is left, the grab ends and the records taken so far are stored: K down
        // 20 − 10 = 10, then K up 0.
        c.leave();
        ui.Pump();
        EXPECT_FALSE(Grabbed()) << "the keyboard went back";
        EXPECT_EQ(StoredRecords(macro), (Texts{"K down 10", "K up 0"}));
        // The window is closed and the keyboard unplugged so that the next case can open and
        // connect again.
        window.reset();
        ui.Pump();
        ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    }
}

TEST_F(MacroPageUseTest, AKeyboardThatCannotBeTakenLeavesThePageAsItWasAndSaysSo) {
    OpenConnected();
    grab_->refuse = true;
    StoreMacro("Refused", {});
    ShowPage(kNavMacros);
    // Start refuses, so one box explains it. The start button and the list stay as they were, and
    // no start is counted.
    EXPECT_EQ(MessageBoxesDuring([&] { ClickOn(kStartRecordingId); }), 1);
    EXPECT_TRUE(Shown(kStartRecordingId));
    EXPECT_TRUE(Enabled(kMacroListId));
    EXPECT_EQ(grab_->starts, 0);
}

TEST_F(MacroPageUseTest, WithoutAMacroNothingCanBeRecordedOrEdited) {
    OpenMacroPage();
    // With no macro, only the list commands that need none, such as import and new, are enabled.
    // Making a macro enables recording, the settings and delete.
    ASSERT_EQ(ListedMacros(), Texts{});
    EXPECT_FALSE(Enabled(kStartRecordingId));
    EXPECT_FALSE(Enabled(kPlayCountId));
    EXPECT_FALSE(Enabled(kInsertButtonId));
    EXPECT_FALSE(Enabled(kSaveRecordsId));
    EXPECT_FALSE(Enabled(kDeleteMacroId));
    EXPECT_TRUE(Enabled(kImportMacroId));
    ClickOn(kNewMacroId);
    EXPECT_TRUE(Enabled(kDeleteMacroId));
    EXPECT_TRUE(Enabled(kStartRecordingId));
    EXPECT_TRUE(Enabled(kPlayCountId));
}

// ---- editing ----

TEST_F(MacroPageUseTest, MovingAndDeletingRecordsStoresTheListAtOnce) {
    OpenConnected();
    const int macro = StoreMacro("Edit", {{"A", true, 'A', 1}, {"B", true, 'B', 2}, {"C", true, 'C', 3}});
    ShowPage(kNavMacros);
    ChooseRecord(1);
    ClickOn(kMoveRecordUpId);
    EXPECT_EQ(StoredRecords(macro), (Texts{"B down 2", "A down 1", "C down 3"}));
    // Moving up from the first row changes nothing. The two moves down then carry B from row 0 to
    // the end.
    ClickOn(kMoveRecordUpId);  // already first
    ClickOn(kMoveRecordDownId);
    ClickOn(kMoveRecordDownId);
    EXPECT_EQ(StoredRecords(macro), (Texts{"A down 1", "C down 3", "B down 2"}));
    // Deleting the selected last record selects the new last one at index 1. Each edit is stored
    // at once.
    ClickOn(kDeleteRecordId);
    EXPECT_EQ(StoredRecords(macro), (Texts{"A down 1", "C down 3"}));
    EXPECT_EQ(RecordList().GetCurSel(), 1) << "the new last record is selected";
}

TEST_F(MacroPageUseTest, AnEditedDelayIsStoredAndHeldToTheRecordingCap) {
    OpenConnected();
    const int macro = StoreMacro("Delay", {{"A", true, 'A', 10}, {"A", false, 'A', 0}});
    ShowPage(kNavMacros);
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"250", 250}, {"999999999", 31000}};
    for (const auto& c : cases) {
        ChooseRecord(0);
        ClickOn(kEditDelayId);
        ASSERT_TRUE(RecordList().IsEditing());
        ui.Type(*window, c.typed);
        PressKey(quorvi::VK_RETURN);
        EXPECT_EQ(ShownRecords().front(), "A down " + std::to_string(c.stored)) << c.typed;
        EXPECT_EQ(StoredRecords(macro).front(), "A down " + std::to_string(c.stored)) << c.typed;
    }
}

TEST_F(MacroPageUseTest, ARefusedSaveKeepsTheStoredRecordsAndSaysSo) {
    OpenConnected();
    const int macro = StoreMacro("Kept", {{"A", true, 'A', 10}, {"B", true, 'B', 0}});
    ShowPage(kNavMacros);
    // The trigger refuses every insert into t_macrorecord. Storing the list inserts rows, so the
    // delete's store fails with one box, while the store keeps both records.
    RunSql(database.Path(), "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord BEGIN SELECT RAISE(ABORT, 'full'); END;");
    ChooseRecord(0);
    EXPECT_EQ(MessageBoxesDuring([&] { ClickOn(kDeleteRecordId); }), 1);
    EXPECT_EQ(StoredRecords(macro), (Texts{"A down 10", "B down 0"}));
    EXPECT_EQ(ShownRecords(), Texts{"B down 0"}) << "the list keeps the edit, to be saved again";
    RunSql(database.Path(), "DROP TRIGGER refuse;");
    // Once the trigger is gone, the save button stores the list as edited.
    ClickOn(kSaveRecordsId);
    EXPECT_EQ(StoredRecords(macro), Texts{"B down 0"});
}

// ---- inserting events ----

TEST_F(MacroPageUseTest, EventsAreInsertedNextToTheSelectedRecord) {
    OpenConnected();
    const int macro = StoreMacro("Insert", {{"A", true, 'A', 10}, {"A", false, 'A', 20}});
    ShowPage(kNavMacros);
    ChooseRecord(0);
    // A key captured in the key field: the key pressed there, not text.
    ClickOn(kInsertKeyFieldId);
    // The key field keeps the last key pressed, not typed text, so Shift replaces K.
    PressKey('K');
    PressKey(quorvi::VK_SHIFT);
    EXPECT_EQ(Field(kInsertKeyFieldId).GetEditText(), "Shift");
    // Place 0 inserts after the selected record. One key gives a down and an up, both with delay
    // 0, and the selection moves to the inserted up at index 2.
    ClickOn(kInsertButtonId);
    EXPECT_EQ(StoredRecords(macro), (Texts{"A down 10", "Shift down 0", "Shift up 0", "A up 20"}));
    EXPECT_EQ(RecordList().GetCurSel(), 2);

    // A mouse button, before the selected record.
    ClickOn(kInsertMouseRadioId);
    EXPECT_TRUE(Shown(kInsertMouseComboId));
    EXPECT_FALSE(Shown(kInsertKeyFieldId));
    FindAs<quorvi::MComboBox>(kInsertPlaceId)->SetCurSel(1);
    // Place 1 inserts before the selected record. Item 1 of the mouse combo is the right button,
    // whose stored value is 2.
    FindAs<quorvi::MComboBox>(kInsertMouseComboId)->SetCurSel(1);
    ChooseRecord(0);
    ClickOn(kInsertButtonId);
    EXPECT_EQ(ShownRecords(), (Texts{"Right button down 0", "Right button up 0", "A down 10", "Shift down 0",
                                     "Shift up 0", "A up 20"}));
    const std::vector<MacroEventRecord> stored = database.GetMacroEvents(macro);
    EXPECT_EQ(stored.front().value, 2) << "the right button's virtual key";

    // A pause after the selected record lengthens its delay, up to the cap.
    ClickOn(kInsertPauseRadioId);
    FindAs<quorvi::MComboBox>(kInsertPlaceId)->SetCurSel(0);
    ChooseRecord(2);
    EnterInto(kInsertPauseFieldId, "300");
    // A pause adds to the selected record's delay: A down 10 + 300 = 310. Adding 40000 is held to
    // 31000, and the field itself is rewritten to 31000.
    ClickOn(kInsertButtonId);
    EXPECT_EQ(StoredRecords(macro)[2], "A down 310");
    EnterInto(kInsertPauseFieldId, "40000");
    ClickOn(kInsertButtonId);
    EXPECT_EQ(StoredRecords(macro)[2], "A down 31000");
    EXPECT_EQ(Field(kInsertPauseFieldId).GetEditText(), "31000");
}

// ---- languages ----

TEST_F(MacroPageUseTest, EveryTextOfThePageFollowsTheLanguage) {
    OpenConnected();
    StoreMacro("Mine", {});
    ShowPage(kNavMacros);
    // The language choice must outlive the window. After it is closed and the page is opened
    // again, the shown texts still match the switched language.
    SwitchLanguage(1046);
    const Texts switched = ShownTexts();
    ASSERT_NE(CurrentLanguageText(302), Text(302));
    EXPECT_EQ(FindAs<quorvi::MComboBox>(kInsertPlaceId)->GetItems().front().text, CurrentLanguageText(302));
    EXPECT_EQ(FindAs<quorvi::MComboBox>(kInsertMouseComboId)->GetItems().back().text, CurrentLanguageText(309));
    window.reset();
    ui.Pump();
    ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    OpenMacroPage();
    EXPECT_EQ(ShownTexts(), switched);
}

}  // namespace
}  // namespace tastrel::testing
