/*
 * Builds screenshot scenes of the key-assignment page. ShowAssignedKeys writes assignments of
 * several types for profile 1 straight into the database, refreshes the page and clicks the chosen
 * key. OpenKeyMenuForShot opens the key menu under that key, and OpenKeyDialogForShot opens the
 * custom-key dialog for F5; each returns the windows to capture. OpenCombinationDialogForShot
 * builds on the dialog scene and then types into it. KeyOnView gives key positions relative to the
 * view, and callers shift them to window or screen coordinates.
 */
#include "tests/app/pages/key_assignment_scenes.h"

#include "app/keys/assignment_types.h"
#include "app/pages/custom_key_dlg.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/key_menu.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_wnd.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using namespace quorvi;

// The key that ShowAssignedKeys selects and that the key menu opens beneath.
constexpr int kChosenKey = 'B';
constexpr int kComboKey = 0x74;  // F5
// The same value as kComboKey, typed as the UINT that input::Key takes, so the F5 dialog gets F5
// pressed in it.
constexpr quorvi::UINT kVkF5 = 0x74;

// Returns the key's rectangle shifted by the view's picture offset, which puts it relative to the
// view's own origin, or an empty rectangle when no key in the view has that code.
CRect KeyOnView(PageTest& test, int code) {
    auto* view = test.FindAs<KeyboardCtrl>(KeyAssignmentPage::kKeyViewId);
    for (const KEY_INFO& key : view->GetKeyItems()) {
        if (int(key.code) == code) return key.rect.Offset(view->GetPictureOffset());
    }
    return {};
}

// Each row goes to profile 1, and the modifier flags travel in macro_value2, as the Ctrl + Alt +
// F5 row below shows.
void Assign(KeyboardDB& db, int code, int type, int value, const std::string& desc, int modifiers = 0) {
    KeyAssignmentRecord row;
    row.profile = 1;
    row.key_code = code;
    row.macro_type = type;
    row.macro_value = value;
    row.macro_value2 = modifiers;
    row.macro_desc = desc;
    db.SetKeyAssignment(row);
}

}  // namespace

void ShowAssignedKeys(PageTest& test) {
    KeyboardDB& db = test.Database();
    KeyboardDlg& window = test.MainWindow();
    // The id AddMacro returns becomes the macro row's value, which ties the assignment to that
    // macro.
    const int macro = db.AddMacro("Macro 1");
    Assign(db, 0x1B, kAssignmentDisabled, 1, window.Text(202));
    Assign(db, kComboKey, kAssignmentKey, 0x3E, "Ctrl+ Alt + F5", kModifierCtrl | kModifierAlt);
    Assign(db, 'A', kAssignmentMacro, macro, "Macro 1");
    Assign(db, kChosenKey, kAssignmentKey, 235, window.Text(236));
    Assign(db, 0x14, kAssignmentBuiltinFunction, 2, window.Text(702));
    // For web-page, paste-text and profile-switch rows the value is the id that AddOtherData
    // returns for the stored data, and the description repeats the text.
    Assign(db, 'C', kAssignmentOpenWebPage, db.AddOtherData("example.org", "", kAssignmentOpenWebPage), "example.org");
    Assign(db, 'P', kAssignmentPasteText, db.AddOtherData("Hello!", "", kAssignmentPasteText), "Hello!");
    Assign(db, 0x7B, kAssignmentSwitchProfile, db.AddOtherData("Profile 2", "2", kAssignmentSwitchProfile), "Profile 2");
    test.ShowPage(kNavKeyAssignment);
    // The rows went in behind the page's back (the page may have been shown already).
    dynamic_cast<KeyAssignmentPage&>(*window.FindPage(kKeyAssignmentPageId)).ShowActiveProfile();
    // ClickOn takes a point relative to the view, which is what KeyOnView returns.
    test.ClickOn(KeyAssignmentPage::kKeyViewId, KeyOnView(test, kChosenKey).CenterPoint());
}

std::vector<MDialog*> OpenKeyMenuForShot(PageTest& test) {
    KeyboardDlg& window = test.MainWindow();
    // Adding the view's top-left moves the key into the main window's client coordinates. The
    // bottom-left corner is then converted to screen coordinates so the menu opens just below the
    // key.
    const CRect key = KeyOnView(test, kChosenKey).Offset(test.Find(KeyAssignmentPage::kKeyViewId)->GetRect().TopLeft());
    const CPoint at = WindowSystem::Instance().ClientToScreen(window.GetSafeHwnd(), CPoint(key.left, key.bottom));
    MenuWnd* menu = OpenKeyMenu(window, at, kAssignmentKey, [&window](int number) { return window.Text(number); });
    return {menu};
}

std::vector<MDialog*> OpenKeyDialogForShot(PageTest& test, int mode) {
    KeyboardDlg& window = test.MainWindow();
    KeyAssignmentRecord key;
    key.profile = 1;
    key.key_code = kComboKey;
    key.layout_desc = "F5";
    auto dialog = std::make_unique<CustomKeyDlg>(
        CustomKeyDlg::Services{test.Database(), window.Files(), [&window](int number) { return window.Text(number); }}, key,
        mode);
    // When Open fails, an empty list is returned and the unique_ptr destroys the dialog.
    if (!dialog->Open(window)) return {};
    dialog->ShowWindow(SW_SHOW);
    // Pumping lets the new dialog lay out and paint before it is captured.
    test.Ui().Pump();
    // The raw pointer is taken before the move, because `dialog` is empty afterwards; Ui keeps the
    // dialog alive.
    MDialog* shown = dialog.get();
    test.Ui().Adopt(std::move(dialog));
    return {shown};
}

std::vector<MDialog*> OpenCombinationDialogForShot(PageTest& test) {
    const std::vector<MDialog*> shown = OpenKeyDialogForShot(test, kAssignmentKey);
    // An empty list means the dialog never opened, so there is nothing to type into.
    if (shown.empty()) return shown;
    // The key field after F5 was pressed in it, Shift unticked, the stored Ctrl and Alt still ticked. A
    // click beside the field closes its editor, a window of its own that the picture would not show.
    const HWND hwnd = shown.front()->GetSafeHwnd();
    // The key field is clicked first so that the F5 events below reach its editor.
    ClickIn(hwnd, CustomKeyDlg::ControlRect(CustomKeyDlg::kKeyFieldId).CenterPoint());
    input::Key(hwnd, kVkF5, true);
    input::Key(hwnd, kVkF5, false);
    ClickIn(hwnd, CustomKeyDlg::ControlRect(CustomKeyDlg::kKeyLabelId).CenterPoint());
    test.Ui().Pump();
    return shown;
}

}  // namespace tastrel::testing
