// The key-assignment page driven as a user drives it: keys chosen on the keyboard view, functions in the
// picker, the key menu and the custom-key dialog; and the keys that launch, open and switch, pressed
// through the key filter.

#include <algorithm>

#include "app/keys/assignment_types.h"
#include "app/keys/filter_device.h"
#include "app/keys/trigger_table.h"
#include "app/pages/assigned_key_marks.h"
#include "app/pages/custom_key_dlg.h"
#include "app/pages/key_assignment_actions.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/key_menu.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/keyboard/key_func_control.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/popup/menu_wnd.h"
#include "tests/app/pages/page_fixture.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using namespace quorvi;
using Page = KeyAssignmentPage;

// Key codes on the view are the virtual key values, for example Esc 0x1B and F5 0x74; kUsageB is
// the HID usage of B.
constexpr int kEsc = 0x1B;
constexpr int kF5 = 0x74;
constexpr quorvi::UINT kVkF5 = 0x74;
constexpr int kKeyA = 'A';
constexpr int kKeyB = 'B';
constexpr int kKeyC = 'C';
constexpr int kKeyD = 'D';
constexpr int kKeyE = 'E';
constexpr int kUsageB = 0x05;
constexpr int kMuteCode = 235;
constexpr CPoint kMessageBoxOk{190, 175};

// Rows of the key menu by their middle, below its padding; separators are lower.
int MenuRowMiddle(int row_before_separators, int separators) {
    return MenuWnd::kPadding + row_before_separators * MenuWnd::kItemHeight + separators * MenuWnd::kSeparatorHeight +
           MenuWnd::kItemHeight / 2;
}

class KeyAssignmentPageTest : public PageTest {
protected:
    void OpenOnPage() {
        OpenConnected();
        ShowPage(kNavKeyAssignment);
    }

    KeyAssignmentPage& ThePage() { return *dynamic_cast<KeyAssignmentPage*>(window->FindPage(kKeyAssignmentPageId)); }
    KeyboardCtrl& View() { return *FindAs<KeyboardCtrl>(Page::kKeyViewId); }
    KeyFuncControl& Picker() { return *FindAs<KeyFuncControl>(Page::kKeyPickerId); }
    std::string Status() { return FindAs<MText>(Page::kKeyStatusId)->GetTitle(); }
    const std::vector<AssignedKeyMarks::Mark>& Marks() { return FindAs<AssignedKeyMarks>(Page::kAssignedKeyMarksId)->GetMarks(); }

    CRect KeyRect(int code) {
        for (const KEY_INFO& key : View().GetKeyItems()) {
            // A key's rectangle is relative to the key picture. The picture offset and the view's
            // position turn it into window coordinates for the click.
            if (int(key.code) == code) return key.rect.Offset(View().GetPictureOffset() + View().GetRect().TopLeft());
        }
        ADD_FAILURE() << "no key " << code;
        return {};
    }
    KEY_INFO ViewKey(int code) {
        for (const KEY_INFO& key : View().GetKeyItems()) {
            if (int(key.code) == code) return key;
        }
        // Gives an empty key, and raises no failure, when the view has no such key.
        return {};
    }
    void ClickKey(int code) { ui.Click(*window, KeyRect(code).CenterPoint()); }
    void RightClickKey(int code) { ui.Click(*window, KeyRect(code).CenterPoint(), MouseButton::Right); }
    void PickFunction(int value) {
        for (int i = 0; i < Picker().GetItemCount(); ++i) {
            if (Picker().GetItems()[i].value == value) {
                ui.Click(*window, Picker().GetItemRect(i).CenterPoint());
                return;
            }
        }
        ADD_FAILURE() << "no picker item " << value;
    }
    void RunCommand(int command) {
        // The command travels in LPARAM. Pumping afterwards means the command, and any modal
        // window it opens, has been handled before the call returns.
        window->PostMessage(kMsgKeyMenuCommand, 0, LPARAM(command));
        ui.Pump();
    }

    std::optional<KeyAssignmentRecord> Row(int code, int profile = 1) {
        KeyAssignmentRecord row;
        // Reads layer 0 of `profile`. No row means the key keeps its default.
        if (!database.GetKeyAssignment(profile, 0, code, row)) return std::nullopt;
        return row;
    }
    void Store(int code, int type, int value, const std::string& desc = {}, int profile = 1) {
        KeyAssignmentRecord row;
        row.profile = profile;
        row.key_code = code;
        row.macro_type = type;
        row.macro_value = value;
        row.macro_desc = desc;
        ASSERT_GT(database.SetKeyAssignment(row), 0);
    }
    // The keys of the last trigger table the engine gave the filter.
    std::vector<int> WithheldKeys() {
        std::vector<int> keys;
        for (const ControlRequest& request : filter->Requests()) {
            // Only a request of the full table size counts. The last one wins, and it is sorted so
            // that it can be compared with a plain list.
            if (request.code == HidUsbFilter::kSetTriggerTable && request.input.size() == kTriggerTableSize) {
                keys = WithheldKeyCodes(request.input);
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // A press and release of a withheld key, as the filter reports it.
    void PressThroughFilter(int code) {
        filter->Queue({code, kTriggerEntryKind, true});
        filter->Queue({code, kTriggerEntryKind, false});
    }
    // Answers every message box with its first button, counting them.
    void AnswerMessageBoxes(int count) {
        for (int i = 0; i < count; ++i) {
            // One watch is set per box expected. Each click answers the box from inside its modal
            // loop.
            WhenWindowShows(CUIMessageBox::kTitle, [this](HWND box) {
                ++message_boxes;
                ClickIn(box, kMessageBoxOk);
            });
        }
    }

    int message_boxes = 0;
};

TEST_F(KeyAssignmentPageTest, AKeyChosenOnTheViewTakesTheFunctionPickedForIt) {
    OpenOnPage();
    // Text 883 is the status shown when no key is chosen.
    EXPECT_FALSE(Picker().IsEnabled()) << "nothing to assign to before a key is chosen";
    EXPECT_EQ(Status(), Text(883));

    ClickKey(kEsc);
    EXPECT_EQ(ThePage().SelectedKey(), kEsc);
    EXPECT_TRUE(Picker().IsEnabled());
    // Text 884 names a key that still has its default meaning.
    EXPECT_EQ(Status(), "Escape  \u2192  " + Text(884));

    PickFunction(kUsageB);
    const auto row = Row(kEsc);
    ASSERT_TRUE(row);
    EXPECT_EQ((std::tuple{row->macro_type, row->macro_value, row->macro_value2, row->macro_desc}),
              (std::tuple{kAssignmentKey, kUsageB, 0, std::string("B")}));
    // The status shows the key's long name, Escape, while the stored layout description stays Esc.
    EXPECT_EQ(row->layout_desc, "Esc");
    EXPECT_EQ(WithheldKeys(), std::vector<int>{kEsc}) << "the engine withholds the key at once";
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].label, "B");
    EXPECT_EQ(Marks()[0].key, KeyRect(kEsc));
    EXPECT_EQ(ViewKey(kEsc).tip2, "B");
    EXPECT_EQ(ViewKey(kEsc).tip1, Text(869));
    EXPECT_EQ(Status(), "Escape  \u2192  " + Text(869) + ": B");
    // The checked item is the current item of the picker, the function just stored.
    EXPECT_TRUE(Picker().GetItems()[size_t(Picker().GetCurItem())].checked) << "the picker marks the key's function";

    // A media function is named in the user's language.
    PickFunction(kMuteCode);
    EXPECT_EQ(Row(kEsc)->macro_value, kMuteCode);
    EXPECT_EQ(Row(kEsc)->macro_desc, Text(236));

    // Another key shows its own (default) meaning and the picker's mark goes.
    ClickKey(kF5);
    EXPECT_EQ(Status(), "F5  \u2192  " + Text(884));
    EXPECT_TRUE(std::none_of(Picker().GetItems().begin(), Picker().GetItems().end(), [](const KeyFuncItem& i) { return i.checked; }));
}

TEST_F(KeyAssignmentPageTest, TheKeyMenuDisablesAndRestoresTheKey) {
    OpenOnPage();
    RightClickKey(kKeyA);
    // The menu is found by its window title. A right click both opens it and chooses the key.
    ASSERT_NE(FindWindowTitled("Menu Window"), 0u) << "a right click opens the key's menu";
    EXPECT_EQ(ThePage().SelectedKey(), kKeyA) << "and chooses the key";
    // Row 1 of the menu, with no separator above it, is Disable; row 0 is Restore default.
    ClickIn(FindWindowTitled("Menu Window"), {40, MenuRowMiddle(1, 0)});
    ui.Pump();
    ASSERT_TRUE(Row(kKeyA));
    EXPECT_EQ(Row(kKeyA)->macro_type, kAssignmentDisabled);
    EXPECT_EQ(Row(kKeyA)->macro_value, 1);
    EXPECT_EQ(Row(kKeyA)->macro_desc, Text(202));
    EXPECT_EQ(WithheldKeys(), std::vector<int>{kKeyA});

    RightClickKey(kKeyA);
    ClickIn(FindWindowTitled("Menu Window"), {40, MenuRowMiddle(0, 0)});
    ui.Pump();
    // Restoring the default deletes the row, takes the mark away and gives the key back to the
    // filter.
    EXPECT_FALSE(Row(kKeyA)) << "the default has no row";
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(WithheldKeys(), std::vector<int>{});
}

TEST_F(KeyAssignmentPageTest, CtrlAltF5IsAssignedThroughTheKeyMenuAndTheDialog) {
    OpenOnPage();
    ClickKey(kF5);
    // The dialog runs modally inside RunCommand, so it has to be driven from a watch set up before
    // the command is sent.
    WhenWindowShows(CustomKeyDlg::kTitle, [](HWND dialog) {
        const auto click = [dialog](UINT id) { ClickIn(dialog, CustomKeyDlg::ControlRect(id).CenterPoint()); };
        click(CustomKeyDlg::kKeyFieldId);
        input::Key(dialog, kVkF5, true);
        input::Key(dialog, kVkF5, false);
        click(CustomKeyDlg::kCtrlId);
        click(CustomKeyDlg::kAltId);
        click(CustomKeyDlg::kOkId);
    });
    ModalWatchdog watchdog(CustomKeyDlg::kTitle);
    RunCommand(kKeyCommandKeyCombination);
    EXPECT_FALSE(watchdog.Fired());
    const auto row = Row(kF5);
    ASSERT_TRUE(row);
    EXPECT_EQ((std::tuple{row->macro_type, row->macro_value, row->macro_value2, row->macro_desc}),
              (std::tuple{kAssignmentKey, 0x3E, 0x05, std::string("Ctrl+ Alt + F5")}));
    EXPECT_EQ(WithheldKeys(), std::vector<int>{kF5});
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].label, "Ctrl+ Alt + F5");
}

TEST_F(KeyAssignmentPageTest, EveryMenuEntryOpensTheDialogInItsKind) {
    const std::pair<int, int> cases[] = {
        {kKeyCommandKeyCombination, kAssignmentKey},       {kKeyCommandMacro, kAssignmentMacro},
        {kKeyCommandMouseButton, kAssignmentMouseButton},  {kKeyCommandFunction, kAssignmentBuiltinFunction},
        {kKeyCommandLaunchProgram, kAssignmentLaunchProgram}, {kKeyCommandOpenWebPage, kAssignmentOpenWebPage},
        {kKeyCommandPasteText, kAssignmentPasteText},      {kKeyCommandSwitchProfile, kAssignmentSwitchProfile},
    };
    // Each menu entry that opens the dialog opens it in the matching kind.
    for (const auto& [command, type] : cases) EXPECT_EQ(DialogModeOf(command), type) << command;
    // Restore and Disable act at once and open no dialog.
    EXPECT_EQ(DialogModeOf(kKeyCommandRestoreDefault), std::nullopt);
    EXPECT_EQ(DialogModeOf(kKeyCommandDisable), std::nullopt);
}

// Disables, macros and functions beyond the 64th of a layer are refused before anything is stored or
// the dialog opens; a key that holds one of the 64 may still change, and remaps are not refused.
TEST_F(KeyAssignmentPageTest, AFullLayerRefusesAnotherDisableMacroOrFunction) {
    OpenOnPage();
    // Codes 0x2000 to 0x203F get alternating macros and functions, 64 in all. ShowActiveProfile
    // reloads the page so that it counts them.
    for (int i = 0; i < 64; ++i) Store(0x2000 + i, i % 2 ? kAssignmentMacro : kAssignmentBuiltinFunction, 1);
    ThePage().ShowActiveProfile();
    ClickKey(kEsc);
    int dialogs = 0;
    // Any dialog that opens is closed and counted; the count is expected to stay at zero.
    WhenWindowShows(CustomKeyDlg::kTitle, [&](HWND dialog) {
        ++dialogs;
        WindowSystem::Instance().PostMessage(dialog, WM_CLOSE, 0, 0);
    });
    for (int command : {kKeyCommandDisable, kKeyCommandMacro, kKeyCommandFunction}) {
        SCOPED_TRACE(command);
        message_boxes = 0;
        AnswerMessageBoxes(1);
        // The watchdogs are set up for each command, so a box or dialog that never closed would be
        // caught under that command's trace.
        ModalWatchdog box_watchdog(CUIMessageBox::kTitle);
        ModalWatchdog dialog_watchdog(CustomKeyDlg::kTitle);
        RunCommand(command);
        EXPECT_EQ(message_boxes, 1);
        EXPECT_FALSE(Row(kEsc));
    }
    EXPECT_EQ(dialogs, 0);

    PickFunction(kUsageB);
    EXPECT_EQ(Row(kEsc)->macro_type, kAssignmentKey) << "a remap is not refused, though it takes a slot";

    // One slot freed: Esc, whose remap holds a slot, may take a refused kind instead; another key may not.
    KeyAssignmentRecord freed;
    freed.profile = 1;
    freed.key_code = 0x2000;
    database.SetKeyAssignment(freed);  // value 0 removes it
    // The page reloads the profile so that it sees the freed slot before the next command.
    ThePage().ShowActiveProfile();
    RunCommand(kKeyCommandDisable);
    EXPECT_EQ(Row(kEsc)->macro_type, kAssignmentDisabled);
    // F5 holds no slot, so the single free slot is not enough once Esc has taken it back.
    ClickKey(kF5);
    message_boxes = 0;
    AnswerMessageBoxes(1);
    ModalWatchdog watchdog(CUIMessageBox::kTitle);
    RunCommand(kKeyCommandDisable);
    EXPECT_EQ(message_boxes, 1);
    EXPECT_FALSE(Row(kF5));
}

TEST_F(KeyAssignmentPageTest, AKeyCommandFromAnyControlRunsForTheChosenKey) {
    OpenOnPage();
    ClickKey(kKeyB);
    // The command comes as WPARAM from an unrelated control id. It is still handled, returns 1,
    // and acts on the chosen key.
    EXPECT_EQ(window->OnMessage(4321, kMsgKeyMenuCommand, WPARAM(kKeyCommandDisable), 0), 1);
    EXPECT_EQ(Row(kKeyB)->macro_type, kAssignmentDisabled);
}

TEST_F(KeyAssignmentPageTest, AssignedKeysAreMarkedWithWhatTheyDo) {
    OpenOnPage();
    Store(kEsc, kAssignmentDisabled, 1, "Disabled");
    Store(kKeyA, kAssignmentMacro, 7, "Macro 1");
    Store(kKeyB, kAssignmentOpenWebPage, 3, "example.org");
    Store(kKeyC, kAssignmentSwitchProfile, 4, "Profile 2");
    // This row belongs to profile 2, so on profile 1 D has no mark and an empty tip.
    Store(kKeyD, kAssignmentKey, kUsageB, "B", 2);  // another profile's
    ThePage().ShowActiveProfile();
    std::vector<std::pair<CRect, std::string>> marks;
    for (const auto& mark : Marks()) marks.emplace_back(mark.key, mark.label);
    // Labels are sorted by byte order, so "example.org" comes after "Profile 2": upper-case
    // letters sort before lower-case ones.
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(marks, (std::vector<std::pair<CRect, std::string>>{{KeyRect(kEsc), "Disabled"},
                                                                   {KeyRect(kKeyA), "Macro 1"},
                                                                   {KeyRect(kKeyC), "Profile 2"},
                                                                   {KeyRect(kKeyB), "example.org"}}));
    const std::pair<int, int> tips[] = {{kEsc, 202}, {kKeyA, 206}, {kKeyB, 871}, {kKeyC, 873}};
    for (const auto& [code, text] : tips) EXPECT_EQ(ViewKey(code).tip1, Text(text)) << code;
    EXPECT_EQ(ViewKey(kKeyD).tip1, "");
}

TEST_F(KeyAssignmentPageTest, TheChosenKeyAndThePickerSpeakTheNewLanguage) {
    OpenOnPage();
    ClickKey(kEsc);
    PickFunction(kMuteCode);
    // The status builds the kind's name in the new language. The description stored while English
    // was in use keeps its English text.
    SwitchLanguage(1046);
    EXPECT_EQ(Status(), "Escape  \u2192  " + CurrentLanguageText(869) + ": " + Text(236))
        << "the stored description stays as it was made";
    const auto& items = Picker().GetItems();
    const auto mute = std::find_if(items.begin(), items.end(), [](const KeyFuncItem& i) { return i.value == kMuteCode; });
    EXPECT_EQ(mute->desc, CurrentLanguageText(236));
    EXPECT_NE(mute->desc, Text(236));
    // The language setting lives in a process-wide singleton, so it is set back to English for the
    // tests that follow.
    ProcessState::Instance().SetLanguageId(kLanguageEnglish);
}

// Pressed keys that launch and open reach the desktop through the filter, the engine and the window's
// messages; a key whose extra data is missing or of another kind does nothing.
TEST_F(KeyAssignmentPageTest, PressedKeysLaunchAndOpenWhatTheirExtraDataNames) {
    OpenOnPage();
    // The path has spaces and quotes, and it must reach the desktop exactly as stored.
    const std::string program = "/opt/My Apps/run \"it\"";
    Store(kKeyA, kAssignmentLaunchProgram, database.AddOtherData("run \"it\"", program, kAssignmentLaunchProgram));
    Store(kKeyB, kAssignmentOpenWebPage, database.AddOtherData("example.org", "", kAssignmentOpenWebPage));
    Store(kKeyC, kAssignmentOpenWebPage, database.AddOtherData("https://x.org/a", "", kAssignmentOpenWebPage));
    // D is a launch key whose extra row belongs to a web page. E points to row 999, which is
    // expected to be missing. Both must open nothing.
    Store(kKeyD, kAssignmentLaunchProgram, database.AddOtherData("example.org", "", kAssignmentOpenWebPage));
    Store(kKeyE, kAssignmentLaunchProgram, 999);
    engines->Macros().LoadTriggerTable(1, 0);
    // D and E are pressed first, so anything they wrongly opened would come before the program in
    // the list below.
    for (int code : {kKeyD, kKeyE, kKeyA, kKeyB, kKeyC}) PressThroughFilter(code);
    ASSERT_TRUE(WaitFor([&] { return desktop.Opened().size() >= 3; }));
    EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{program, "www.example.org", "https://x.org/a"}));
}

TEST_F(KeyAssignmentPageTest, AProfileSwitchKeyMakesThatProfileTheOneInUse) {
    OpenOnPage();
    ASSERT_GE(database.GetProfiles().size(), 2u);
    // The key's extra row names profile 2. B is stored on profile 2 so that its withheld key and
    // its mark show that the switch happened.
    Store(kKeyA, kAssignmentSwitchProfile, database.AddOtherData("Profile 2", "2", kAssignmentSwitchProfile));
    Store(kKeyB, kAssignmentKey, kUsageB, "B", 2);
    engines->Macros().LoadTriggerTable(1, 0);
    PressThroughFilter(kKeyA);
    ASSERT_TRUE(WaitFor([&] { return window->State().active_profile == 2; }));
    EXPECT_EQ(database.GetActiveProfile(), 2);
    EXPECT_EQ(WithheldKeys(), std::vector<int>{kKeyB}) << "the previous profile's keys are given back";
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].key, KeyRect(kKeyB)) << "the view shows the new profile's keys";
}

TEST_F(KeyAssignmentPageTest, ASwitchToAProfileThatIsGoneSaysSoAndChangesNothing) {
    OpenOnPage();
    const int missing = database.AddOtherData("Profile 9", "99", kAssignmentSwitchProfile);
    // Profile 99 does not exist, and "2x" is not a plain number. Both must raise a box and leave
    // profile 1 active.
    const int malformed = database.AddOtherData("Profile ?", "2x", kAssignmentSwitchProfile);
    for (int id : {missing, malformed}) {
        message_boxes = 0;
        AnswerMessageBoxes(1);
        ModalWatchdog watchdog(CUIMessageBox::kTitle);
        // The action message carries the extra data row id in WPARAM and the assignment kind in
        // LPARAM.
        window->PostMessage(kMsgKeyAssignmentAction, WPARAM(id), LPARAM(kAssignmentSwitchProfile));
        ui.Pump();
        EXPECT_EQ(message_boxes, 1) << id;
        EXPECT_EQ(window->State().active_profile, 1);
    }
}

TEST(WebAddressToOpen, AddsWwwOnlyToABareHostName) {
    const std::pair<const char*, const char*> cases[] = {
        {"example.org", "www.example.org"},
        {"  example.org/path?q=1 ", "www.example.org/path?q=1"},
        {"example.org:8080", "www.example.org:8080"},
        {"www.example.org", "www.example.org"},
        {"shop.www.example.org", "shop.www.example.org"},
        {"https://x.org", "https://x.org"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"docs.example.org", "docs.example.org"},
        {"localhost:3000", "localhost:3000"},
        {"192.168.0.1", "192.168.0.1"},
        {"", ""},
    };
    for (const auto& [typed, opened] : cases) EXPECT_EQ(WebAddressToOpen(typed), opened) << typed;
}

}  // namespace
}  // namespace tastrel::testing
