// The custom-key dialog run modally as the page runs it, driven by clicks and keys at its controls: what
// OK stores for each kind of assignment, and what keeps the dialog open instead.

#include "app/pages/custom_key_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/keys/assignment_types.h"
#include "app/store/default_profiles.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/window/main_window_fixture.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using namespace quorvi;
using Dlg = CustomKeyDlg;

constexpr int kProfile = 1;
constexpr int kKeyF5 = 0x74;
constexpr int kVkF5 = 116;
constexpr int kVkC = 'C';
constexpr int kUsageF5 = 0x3E;
constexpr int kUsageC = 0x06;
constexpr CPoint kMessageBoxOk{190, 175};

// Looks up text `number` from the product folder in English, so the expectations do not depend on
// the language the process is set to.
std::string English(int number) {
    return LanguageText(std::string(TASTREL_SOURCE_DIR) + "/product/", kLanguageEnglish, number);
}

// Aims at the centre of the rectangle that the dialog's layout gives the control, in the dialog's
// own coordinates.
void Click(HWND dialog, UINT id) { ClickIn(dialog, Dlg::ControlRect(id).CenterPoint()); }

// Runs once the input queued so far has been taken: the loop fires timers only when no message waits.
void Then(std::function<void()> action) {
    // Watches for the dialog's own title, which is already showing, so the action runs at the
    // first timer tick after the clicks and keys queued before it have been handled.
    WhenWindowShows(Dlg::kTitle, [action = std::move(action)](HWND) { action(); });
}

// A full press is a key-down followed by a key-up. Both are needed for the dialog to see one key.
void Tap(HWND dialog, UINT vkey) {
    input::Key(dialog, vkey, true);
    input::Key(dialog, vkey, false);
}

template <typename T>
T& Control(Dlg& dialog, UINT id) {
    // A missing control and a control of another type both give null here, and the expectation
    // names the id.
    auto* control = dynamic_cast<T*>(dialog.GetControl(id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return *control;
}

// Chooses another type as the type list does when the user picks an entry.
void ChooseType(Dlg& dialog, int type) {
    auto& types = Control<MComboBox>(dialog, Dlg::kTypeListId);
    // Setting the selection alone is not enough. The click notification that follows carries the
    // new index in WPARAM, and the dialog's handler switches the shown fields on it.
    types.SetCurSel(types.FindData(type));
    dialog.OnMessage(Dlg::kTypeListId, QN_CLICKED, WPARAM(types.GetCurSel()), 0);
}

void ChooseValue(Dlg& dialog, int value) {
    auto& values = Control<MComboBox>(dialog, Dlg::kValueListId);
    // SelectData gives a negative index when no entry carries `value`; the assertion then ends the
    // calling lambda early.
    ASSERT_GE(values.SelectData(value), 0) << "no entry for " << value;
}

class CustomKeyDlgTest : public ::testing::Test {
protected:
    CustomKeyDlgTest() {
        // The English language and the program folder are set before any dialog is built. The db
        // folder is created before OpenFor, and the default profiles include "Profile 2", which
        // the profile-switch case chooses.
        ProcessState::Instance().SetLanguageId(kLanguageEnglish);
        Manager::SetProgramFolder(std::string(TASTREL_PROGRAM_DIR) + "/");
        std::filesystem::create_directories(folder.File("db"));
        EXPECT_TRUE(db.OpenFor(folder.Path() + "/", "Dialog"));
        EnsureDefaultProfiles(db, "Profile");
    }

    // The key under edit: F5 on profile 1, with its layout usage and description. Tests check that
    // layout_desc survives whatever OK stores.
    KeyAssignmentRecord F5() const {
        KeyAssignmentRecord key;
        key.profile = kProfile;
        key.key_code = kKeyF5;
        key.layout_value = kUsageF5;
        key.layout_desc = "F5";
        return key;
    }

    // Runs the dialog for F5 opened with `mode`; `drive` runs inside its loop once it shows. True when
    // it closed with an assignment stored.
    bool Run(int mode, const std::function<void(Dlg&, HWND)>& drive) {
        Dlg dialog({db, chooser, English}, F5(), mode);
        // Both `dialog` and `drive` are captured by reference. This holds because the watch fires
        // inside dialog.Run, while both are still alive.
        WhenWindowShows(Dlg::kTitle, [&](HWND hwnd) { drive(dialog, hwnd); });
        ModalWatchdog watchdog(Dlg::kTitle);
        // Blocks in the dialog's modal loop until OK or Cancel closes it, and returns whether an
        // assignment was stored.
        const bool stored = dialog.Run(owner);
        EXPECT_FALSE(watchdog.Fired()) << "the dialog did not close by itself";
        return stored;
    }

    // Presses OK, expects a message box instead of the dialog closing, answers it and cancels.
    void OkIsRefused(HWND dialog) {
        // The watch is set before OK is clicked, so the box is answered from inside its own modal
        // loop; each box seen adds one to `refusals`.
        WhenWindowShows(CUIMessageBox::kTitle, [this, dialog](HWND box) {
            ++refusals;
            ClickIn(box, kMessageBoxOk);
            // Once the box is gone the dialog takes input again: it was still open, so cancel it.
            WhenWindowGone(CUIMessageBox::kTitle, [dialog] { Click(dialog, Dlg::kCancelId); });
        });
        Click(dialog, Dlg::kOkId);
    }

    static void WhenWindowGone(const std::string& title, std::function<void()> action) {
        WindowSystem& ws = WindowSystem::Instance();
        // The timer needs its own id to remove itself, and that id exists only after AddTickTimer
        // returns. The shared value lets the lambda read the id written after it was made.
        auto id = std::make_shared<UINT>(0);
        *id = ws.AddTickTimer(1, [id, title, action = std::move(action)](UINT) {
            if (FindWindowTitled(title) != 0) return;
            // The timer is removed before `action` runs, so the action happens once even if the
            // window stays gone on later ticks.
            WindowSystem::Instance().RemoveTickTimer(*id);
            action();
        });
    }

    std::optional<KeyAssignmentRecord> Stored() {
        KeyAssignmentRecord row;
        // Looks for profile 1, layer 0, F5. No row means nothing is stored, which is also how a
        // key at its default looks.
        if (!db.GetKeyAssignment(kProfile, 0, kKeyF5, row)) return std::nullopt;
        return row;
    }

    OtherDataRecord OtherData(int id) {
        OtherDataRecord data;
        // The lookup's result is ignored, so a missing id gives a default-constructed record.
        db.GetOtherData(id, data);
        return data;
    }

    int AddMacro(const std::string& name, bool with_events) {
        const int id = db.AddMacro(name);
        // With events the macro records one press and one release of X; without them the macro
        // exists but has no records, which the dialog refuses.
        if (with_events) db.AddMacroEvents({{0, id, kRecordKeyDown, 0, 'X', 10, "X"}, {0, id, kRecordKeyUp, 1, 'X', 10, "X"}});
        return id;
    }

    quorvi::testing::HeadlessUi ui;
    // The headless owner window is 1280 × 720. The dialog runs modally over it.
    quorvi::testing::RecordingDialog& owner = ui.OpenDialog({0, 0, 1280, 720});
    ScratchFolder folder;
    KeyboardDB db;
    ScriptedFileChooser chooser;
    int refusals = 0;
};

TEST_F(CustomKeyDlgTest, CtrlAltF5IsStoredWithItsModifiersAndTheirText) {
    std::string preview;
    const bool stored = Run(kAssignmentKey, [&](Dlg& dialog, HWND hwnd) {
        Click(hwnd, Dlg::kKeyFieldId);
        Tap(hwnd, kVkF5);
        Click(hwnd, Dlg::kCtrlId);
        Click(hwnd, Dlg::kAltId);
        Then([&, hwnd] {
            preview = Control<MText>(dialog, Dlg::kPreviewId).GetTitle();
            Click(hwnd, Dlg::kOkId);
        });
    });
    ASSERT_TRUE(stored);
    const auto row = Stored();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_type, kAssignmentKey);
    // 0x3E is the HID usage of F5. 0x05 matches the HID modifier byte with its Ctrl (0x01) and Alt
    // (0x04) bits set.
    EXPECT_EQ(row->macro_value, 0x3E);
    EXPECT_EQ(row->macro_value2, 0x05);
    EXPECT_EQ(row->macro_desc, "Ctrl+ Alt + F5");
    EXPECT_EQ(preview, "Ctrl+ Alt + F5") << "the dialog shows what it will store";
    EXPECT_EQ(row->fn_layer, 0);
    EXPECT_EQ(row->layout_desc, "F5");
}

TEST_F(CustomKeyDlgTest, TheKeyFieldTakesEveryKeyAndShowsTheLastOne) {
    std::string shown;
    const bool stored = Run(kAssignmentKey, [&](Dlg& dialog, HWND hwnd) {
        Click(hwnd, Dlg::kKeyFieldId);
        // Typed characters, Enter and Escape are keys like the others while the field is active.
        Tap(hwnd, VK_ESCAPE);
        input::Text(hwnd, "q");
        Tap(hwnd, VK_RETURN);
        Tap(hwnd, kVkC);
        Then([&, hwnd] {
            shown = Control<MEdit>(dialog, Dlg::kKeyFieldId).GetEditText();
            Click(hwnd, Dlg::kOkId);
        });
    });
    ASSERT_TRUE(stored);
    EXPECT_EQ(shown, "C");
    EXPECT_EQ(Stored()->macro_value, kUsageC);
    EXPECT_EQ(Stored()->macro_desc, "C");
}

// Each case leaves the dialog open with a message, and nothing is stored.
TEST_F(CustomKeyDlgTest, IncompleteInputKeepsTheDialogOpen) {
    // This macro has no records, so choosing it counts as incomplete input.
    const int empty_macro = AddMacro("Macro 1", false);
    struct Case {
        const char* what;
        int mode;
        std::function<void(Dlg&, HWND)> input;
    };
    const Case cases[] = {
        {"modifiers ticked without a key", kAssignmentKey, [](Dlg&, HWND hwnd) { Click(hwnd, Dlg::kCtrlId); }},
        {"no key at all", kAssignmentKey, [](Dlg&, HWND) {}},
        {"a macro with no records", kAssignmentMacro, [&](Dlg& dialog, HWND) { ChooseValue(dialog, empty_macro); }},
        {"no program chosen", kAssignmentLaunchProgram, [](Dlg&, HWND) {}},
        {"an empty web address", kAssignmentOpenWebPage,
         [](Dlg&, HWND hwnd) {
             Click(hwnd, Dlg::kTextFieldId);
             // Spaces alone count as an empty address.
             input::Text(hwnd, "   ");
         }},
        {"an empty text to paste", kAssignmentPasteText, [](Dlg&, HWND) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset per case so each case must raise exactly one box. Run returns false because
        // OkIsRefused ends with Cancel.
        refusals = 0;
        EXPECT_FALSE(Run(c.mode, [&](Dlg& dialog, HWND hwnd) {
            c.input(dialog, hwnd);
            OkIsRefused(hwnd);
        }));
        EXPECT_EQ(refusals, 1);
        EXPECT_FALSE(Stored());
    }
    // The last macro-less case: no macro to choose at all.
    db.DeleteMacro(empty_macro);
    refusals = 0;
    EXPECT_FALSE(Run(kAssignmentMacro, [&](Dlg&, HWND hwnd) { OkIsRefused(hwnd); }));
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(Stored());
}

TEST_F(CustomKeyDlgTest, EachKindIsStoredWithItsValueAndDescription) {
    const int macro = AddMacro("Macro 1", true);
    // The folder name holds spaces and quotes. The description is expected to be the file's name
    // alone, and the stored parameter the full path.
    const std::string program = folder.Write("apps/My \"quoted\" app/run me", "#!/bin/sh\n");
    struct Case {
        int type;
        std::function<void(Dlg&, HWND)> input;
        int value;  // for types 8..11 the extra data row carries the rest
        std::string description;
        OtherDataRecord other;
    };
    const Case cases[] = {
        {kAssignmentMacro, [&](Dlg& d, HWND) { ChooseValue(d, macro); }, macro, "Macro 1", {}},
        {kAssignmentMouseButton, [](Dlg& d, HWND) { ChooseValue(d, 3); }, 3, English(223), {}},
        {kAssignmentBuiltinFunction, [](Dlg& d, HWND) { ChooseValue(d, 2); }, 2, English(702), {}},
        {kAssignmentLaunchProgram,
         [&](Dlg&, HWND hwnd) {
             chooser.Answer(program);
             Click(hwnd, Dlg::kBrowseId);
         },
         0, "run me", {"run me", program, kAssignmentLaunchProgram}},
        {kAssignmentOpenWebPage,
         [](Dlg&, HWND hwnd) {
             Click(hwnd, Dlg::kTextFieldId);
             input::Text(hwnd, " example.org ");
         },
         0, "example.org", {"example.org", "", kAssignmentOpenWebPage}},
        {kAssignmentPasteText,
         [](Dlg&, HWND hwnd) {
             Click(hwnd, Dlg::kTextFieldId);
             input::Text(hwnd, "Ol\u00E1, mundo");
         },
         0, "Ol\u00E1, mundo", {"Ol\u00E1, mundo", "", kAssignmentPasteText}},
        {kAssignmentSwitchProfile, [](Dlg& d, HWND) { ChooseValue(d, 2); }, 0, "Profile 2", {"Profile 2", "2", kAssignmentSwitchProfile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every kind is reachable from any start: the dialog opens as a key combination here.
        ASSERT_TRUE(Run(kAssignmentKey, [&](Dlg& dialog, HWND hwnd) {
            ChooseType(dialog, c.type);
            c.input(dialog, hwnd);
            Click(hwnd, Dlg::kOkId);
        }));
        const auto row = Stored();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->macro_type, c.type);
        EXPECT_EQ(row->macro_desc, c.description);
        EXPECT_EQ(row->macro_value2, 0);
        // A zero extra-data type marks the kinds stored directly in macro_value. For the others,
        // macro_value is the id of the extra data row, which must match the case's record.
        if (c.other.type == 0) {
            EXPECT_EQ(row->macro_value, c.value);
        } else {
            EXPECT_EQ(OtherData(row->macro_value), c.other);
        }
    }
}

TEST_F(CustomKeyDlgTest, ChoosingAnotherTypeShowsItsFieldsAndTitle) {
    struct Case {
        int type;
        int title;
        std::vector<UINT> shown;
        std::vector<UINT> hidden;
    };
    const Case cases[] = {
        {kAssignmentKey, 869, {Dlg::kKeyFieldId, Dlg::kCtrlId}, {Dlg::kValueListId, Dlg::kTextFieldId, Dlg::kBrowseId}},
        {kAssignmentMacro, 206, {Dlg::kValueListId}, {Dlg::kKeyFieldId, Dlg::kCtrlId, Dlg::kTextFieldId}},
        {kAssignmentBuiltinFunction, 209, {Dlg::kValueListId}, {Dlg::kKeyFieldId, Dlg::kBrowseId}},
        {kAssignmentLaunchProgram, 870, {Dlg::kTextFieldId, Dlg::kBrowseId}, {Dlg::kValueListId, Dlg::kKeyFieldId}},
        {kAssignmentPasteText, 872, {Dlg::kTextFieldId}, {Dlg::kBrowseId, Dlg::kValueListId, Dlg::kAltId}},
    };
    // The dialog opens as a macro and walks through the types in turn. Cancel ends it, so Run is
    // expected to return false and nothing is stored.
    EXPECT_FALSE(Run(kAssignmentMacro, [&](Dlg& dialog, HWND hwnd) {
        for (const Case& c : cases) {
            ChooseType(dialog, c.type);
            EXPECT_EQ(dialog.SelectedType(), c.type);
            EXPECT_EQ(Control<MText>(dialog, Dlg::kCaptionId).GetTitle(), English(c.title));
            for (UINT id : c.shown) EXPECT_TRUE(dialog.GetControl(id)->IsVisible()) << c.type << " shows " << id;
            for (UINT id : c.hidden) EXPECT_FALSE(dialog.GetControl(id)->IsVisible()) << c.type << " hides " << id;
        }
        Click(hwnd, Dlg::kCancelId);
    }));
    EXPECT_FALSE(Stored());
}

TEST_F(CustomKeyDlgTest, TheKeysCurrentAssignmentIsShownForItsKind) {
    KeyAssignmentRecord combination = F5();
    combination.macro_type = kAssignmentKey;
    combination.macro_value = kUsageC;
    combination.macro_value2 = kModifierCtrl;
    combination.macro_desc = "Ctrl + C";
    ASSERT_GT(db.SetKeyAssignment(combination), 0);
    std::string key;
    // Shift starts true, so a false read proves the box was actually read unticked. Ctrl starts
    // false for the same reason.
    bool ctrl = false, shift = true;
    EXPECT_TRUE(Run(kAssignmentKey, [&](Dlg& dialog, HWND hwnd) {
        key = Control<MEdit>(dialog, Dlg::kKeyFieldId).GetEditText();
        ctrl = Control<CCheckButton>(dialog, Dlg::kCtrlId).GetCheck();
        shift = Control<CCheckButton>(dialog, Dlg::kShiftId).GetCheck();
        Click(hwnd, Dlg::kOkId);
    }));
    EXPECT_EQ(key, "C");
    EXPECT_TRUE(ctrl);
    EXPECT_FALSE(shift);
    EXPECT_EQ(Stored()->macro_value2, kModifierCtrl) << "OK without changes keeps the combination";

    KeyAssignmentRecord paste = F5();
    paste.macro_type = kAssignmentPasteText;
    // The stored value of a paste-text assignment is the id of its extra data row, from which the
    // dialog fills its text field.
    paste.macro_value = db.AddOtherData("kept text", "", kAssignmentPasteText);
    ASSERT_GT(db.SetKeyAssignment(paste), 0);
    std::string text;
    EXPECT_FALSE(Run(kAssignmentPasteText, [&](Dlg& dialog, HWND hwnd) {
        text = Control<MEdit>(dialog, Dlg::kTextFieldId).GetEditText();
        Click(hwnd, Dlg::kCancelId);
    }));
    EXPECT_EQ(text, "kept text");
}

TEST_F(CustomKeyDlgTest, ABrowsedPathThatIsNotThereLeavesTheChosenProgram) {
    const std::string program = folder.Write("run me", "#!/bin/sh\n");
    ASSERT_TRUE(Run(kAssignmentLaunchProgram, [&](Dlg&, HWND hwnd) {
        chooser.Answer(program);
        // The three Browse clicks get, in order, a real program, a path that does not exist and a
        // cancel. Only the first changes the chosen program.
        chooser.Answer(folder.File("gone"));
        chooser.Answer(std::nullopt);  // cancelled
        for (int i = 0; i < 3; ++i) Click(hwnd, Dlg::kBrowseId);
        Click(hwnd, Dlg::kOkId);
    }));
    EXPECT_EQ(OtherData(Stored()->macro_value).param, program);
    EXPECT_EQ(chooser.Requests().size(), 3u);
    EXPECT_EQ(chooser.Requests().front().title, English(882));
}

TEST_F(CustomKeyDlgTest, AFullLayerRefusesMacrosAndFunctionsButNotMouseButtons) {
    const int macro = AddMacro("Macro 1", true);
    // Fills 64 other keys (codes 0x1001 to 0x1040) with disabled rows. Disabled assignments share
    // the layer's limit with macros and functions.
    for (int code = 1; code <= 64; ++code) {
        KeyAssignmentRecord row;
        row.profile = kProfile;
        row.key_code = 0x1000 + code;
        row.macro_type = kAssignmentDisabled;
        row.macro_value = 1;
        ASSERT_GT(db.SetKeyAssignment(row), 0);
    }
    for (int type : {kAssignmentMacro, kAssignmentBuiltinFunction}) {
        SCOPED_TRACE(type);
        refusals = 0;
        EXPECT_FALSE(Run(type, [&](Dlg& dialog, HWND hwnd) {
            if (type == kAssignmentMacro) ChooseValue(dialog, macro);
            OkIsRefused(hwnd);
        }));
        EXPECT_EQ(refusals, 1);
        EXPECT_FALSE(Stored());
    }
    // OK is pressed without choosing a button, so the dialog's default mouse button entry is what
    // gets stored.
    EXPECT_TRUE(Run(kAssignmentMouseButton, [](Dlg&, HWND hwnd) { Click(hwnd, Dlg::kOkId); }));
    EXPECT_EQ(Stored()->macro_type, kAssignmentMouseButton);
}

}  // namespace
}  // namespace tastrel::testing
