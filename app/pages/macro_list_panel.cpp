/*
 * Keeps the list of stored macros. The list box is filled from KeyboardDB, with each macro's id as
 * its item data. The buttons and the right-click menu run new, delete, copy, import, export and
 * rename against the database, and on success patch the list row by row instead of reloading it.
 * Menu choices come back as kMsgMacroListCommand, with the command in lparam. Select is the one
 * place that changes the shown macro: it records shown_macro_ and calls on_selected_. on_deleted_
 * runs after a delete. Failures are shown to the user through host message boxes.
 */
#include "app/pages/macro_list_panel.h"

#include <algorithm>

#include "app/pages/macro_page_layout.h"
#include "app/pages/macro_page_texts.h"
#include "app/pages/page_controls.h"
#include "app/pages/page_routes.h"
#include "app/pages/styled_controls.h"
#include "app/platform/file_chooser.h"
#include "app/store/macro_exchange.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/core/mwindow.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_wnd.h"

namespace tastrel {
namespace {

constexpr int kListTitleText = 300;
constexpr int kMacroText = 331;
constexpr int kSelectMacroFirstText = 540;
constexpr int kNameRefusedText = 330;
constexpr int kFileNotWrittenText = 902;
// The highest number UniqueName tries.
constexpr int kLastNameNumber = 1000;
constexpr int kRowHeight = 32;
constexpr int kMenuWidth = 160;

// The buttons below the list and the menu's entries, with the command each runs.
struct CommandButton {
    quorvi::UINT id;
    int text;
    int command;
    bool needs_macro;  // acts on the selected macro
};
// The copy button has no menu command: it runs through its own id.
constexpr int kCopyCommand = 0;
// Build pushes one button per entry in this order, and SetEnabled pairs buttons_[i] with
// kButtons[i], so the two must stay aligned. Buttons marked needs_macro are disabled while nothing
// is selected.
constexpr CommandButton kButtons[] = {
    {kNewMacroId, 311, kMacroCommandNew, false},      {kDeleteMacroId, 312, kMacroCommandDelete, true},
    {kCopyMacroId, 31, kCopyCommand, true},           {kImportMacroId, 26, kMacroCommandImport, false},
    {kExportMacroId, 27, kMacroCommandExport, true},  {kRenameMacroId, 33, kMacroCommandRename, true},
};
struct MenuEntry {
    int text;
    int command;
};
// Entry order is the menu's order. Each chosen command comes back through OnWindowMessage to
// RunCommand.
constexpr MenuEntry kMenu[] = {
    {311, kMacroCommandNew}, {33, kMacroCommandRename}, {312, kMacroCommandDelete},
    {26, kMacroCommandImport}, {27, kMacroCommandExport},
};

// Only spaces and tabs are stripped, and an all-blank text gives an empty string. Example: "  a
// b\t" gives first 2 and last 4, so substr(2, 3) is "a b".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Tries "base 1", "base 2" and so on up to kLastNameNumber, and returns the first name that taken
// rejects. Example: with "Macro 1" already listed, base "Macro" gives "Macro 2".
std::string UniqueName(const std::string& base, const std::function<bool(const std::string&)>& taken) {
    std::string name;
    for (int n = 1; n <= kLastNameNumber; ++n) {
        name = base + " " + std::to_string(n);
        if (!taken(name)) break;
    }
    return name;
}

void MacroListPanel::Build(quorvi::MControl& panel) {
    AddTitle(panel, kMacroListTitleId, texts_, kListTitleText);
    list_ = AddControl<quorvi::DListBox>(panel, kMacroListId);
    list_->SetImage("icon/icon_circle.png", 2);
    list_->SetEditImage("img_edit.png");
    list_->EnableShowEdit(1);
    list_->SetItemHeight(kRowHeight);
    list_->SetFontWidth(14);
    list_->SetTextColor(kLabelTextColour);
    for (const CommandButton& button : kButtons) buttons_.push_back(AddTextButton(panel, button.id, texts_, button.text));
}

void MacroListPanel::AddRoutes(ControlDispatchTable& table) {
    // A right click carries the row in wparam and an ended edit carries it in lparam. Returning 1
    // marks the notice as handled and 0 leaves it to others.
    table.Add(kMacroListId, std::nullopt, [this](const ControlNotice& notice) -> LRESULT {
        switch (notice.code) {
            case quorvi::QN_PRESSED:
            case quorvi::QN_CLICKED: OnRowChosen(); return 1;
            case quorvi::QN_RCLICK: ShowMenu(int(notice.wparam)); return 1;
            case quorvi::QN_EDITEND: FinishRename(int(notice.lparam)); return 1;
            default: return 0;
        }
    });
    for (const CommandButton& button : kButtons) {
        // Copy has no menu entry, so it calls CopyMacro directly; every other button goes through
        // RunCommand like the menu.
        if (button.command == kCopyCommand) {
            table.Add(button.id, quorvi::QN_CLICKED, Handle([this] { CopyMacro(); }));
        } else {
            table.Add(button.id, quorvi::QN_CLICKED, Handle([this, command = button.command] { RunCommand(command); }));
        }
    }
}

void MacroListPanel::Reload() {
    if (!list_) return;
    // The selection is kept by macro id, not by row. If that macro is gone, row 0 is selected; on
    // an empty list Select turns row 0 into no selection.
    const int kept = SelectedMacroId();
    list_->DeleteAllItems();
    for (const MacroRecord& macro : host_.Database().GetMacros()) list_->AddString(macro.name, macro.macro_id);
    const int row = list_->FindItemData(kept);
    Select(row >= 0 ? row : 0);
}

int MacroListPanel::SelectedMacroId() const {
    // 0 means nothing is selected; callers treat only ids above 0 as a macro.
    if (!list_ || list_->GetCurSel() < 0) return 0;
    return int(list_->GetCurData());
}

void MacroListPanel::SetEnabled(bool enabled) {
    if (!list_) return;
    list_->SetEnabled(enabled ? 1 : 0);
    const bool selected = SelectedMacroId() > 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The selection is read only here, so the buttons reflect the selection at the time of the
        // call.
        buttons_[i]->SetEnabled(enabled && (selected || !kButtons[i].needs_macro) ? 1 : 0);
    }
}

bool MacroListPanel::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM, quorvi::LPARAM lparam) {
    if (msg != kMsgMacroListCommand) return false;
    // A menu chosen before a recording started does nothing while it runs.
    if (list_ && list_->IsEnabled()) RunCommand(int(lparam));
    // The message is always consumed, even when the command is skipped.
    return true;
}

void MacroListPanel::RunCommand(int command) {
    switch (command) {
        case kMacroCommandNew: NewMacro(); break;
        case kMacroCommandDelete: DeleteMacro(); break;
        case kMacroCommandLoad:
        // Selecting the current row again runs on_selected_, so the page shows that macro's
        // records anew.
        case kMacroCommandReload: Select(list_ ? list_->GetCurSel() : -1); break;
        case kMacroCommandImport: ImportMacros(); break;
        case kMacroCommandExport: ExportMacro(); break;
        case kMacroCommandRename: StartRename(); break;
        default: break;
    }
}

void MacroListPanel::NewMacro() {
    if (!list_) return;
    MacroRecord macro;
    // The name must be free among the rows of the list, because HasName checks the list rather
    // than the database.
    macro.name = UniqueName(host_.Text(kMacroText), [this](const std::string& name) { return HasName(name); });
    macro.play_times = 1;
    macro.delay_type = 1;
    macro.delay_time = 10;
    // An id of 0 or less means the macro was not stored, and the list is left unchanged.
    const int macro_id = host_.Database().AddMacro(macro);
    if (macro_id <= 0) {
        host_.ShowMessage(kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
        return;
    }
    // AddString returns the new row, which becomes the selected and shown macro.
    Select(list_->AddString(macro.name, macro_id));
}

void MacroListPanel::DeleteMacro() {
    const int macro_id = SelectedMacroId();
    if (macro_id <= 0) return;
    // The database is changed first; the row is removed only after that succeeds, so a failure
    // leaves list and store in step.
    if (!host_.Database().DeleteMacro(macro_id)) {
        host_.ShowMessage(kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
        return;
    }
    const int row = list_->GetCurSel();
    list_->DeleteItem(row);
    // The entry above takes the selection, and the page shows that macro's own records.
    Select(std::max(row - 1, 0));
    if (on_deleted_) on_deleted_();
}

void MacroListPanel::CopyMacro() {
    const int source_id = SelectedMacroId();
    MacroRecord copy;
    if (source_id < 1 || !host_.Database().GetMacro(source_id, copy)) return;
    // The copy is named from the source name plus " -". Example: "Game" becomes "Game - 1" when
    // that name is free.
    copy.name = UniqueName(copy.name + " -", [this](const std::string& name) { return HasName(name); });
    KeyboardDB& database = host_.Database();
    const int copy_id = database.AddMacro(copy);
    // Events are read only once the macro row exists. They are then moved to the copy's id.
    std::vector<MacroEventRecord> events = copy_id > 0 ? database.GetMacroEvents(source_id) : std::vector<MacroEventRecord>{};
    for (MacroEventRecord& event : events) event.macro_id = copy_id;
    // Success needs every event stored: AddMacroEvents must report the full count. A macro without
    // events counts as copied.
    const bool copied = copy_id > 0 && (events.empty() || database.AddMacroEvents(events) == int(events.size()));
    if (!copied) {
        // Half a copy would be a macro that plays something else than its source.
        if (copy_id > 0) database.DeleteMacro(copy_id);
        host_.ShowMessage(kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
        return;
    }
    // The copy is added to the list but not selected, so the shown macro stays the source.
    list_->AddString(copy.name, copy_id);
}

void MacroListPanel::StartRename() {
    // Opens the list's inline editor; its QN_EDITEND notice then leads to FinishRename.
    if (SelectedMacroId() > 0) list_->ShowEdit();
}

void MacroListPanel::FinishRename(int row) {
    if (!list_ || row < 0 || row >= list_->GetItemCount()) return;
    const int macro_id = int(list_->GetItemData(row));
    // The edited row text is trimmed, so "  Game " is stored and shown as "Game".
    const std::string name = Trimmed(list_->GetItemText(row));
    KeyboardDB& database = host_.Database();
    MacroRecord stored;
    database.GetMacro(macro_id, stored);
    // An unchanged name neither writes to the database nor shows a message.
    if (name == stored.name) return;
    const bool renamed = !name.empty() && database.RenameMacro(macro_id, name);
    // When the rename fails, the row goes back to the stored name so the list never shows an
    // unsaved name. An empty name gets its own message.
    list_->ModifyItemString(row, renamed ? name : stored.name);
    if (!renamed) host_.ShowMessage(name.empty() ? kNameRefusedText : kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
}

void MacroListPanel::ImportMacros() {
    const std::optional<std::string> path = host_.Files().Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportMacros));
    if (!path || !list_) return;
    const MacroImport imported = ImportMacro(host_.Database(), *path);
    // Any outcome other than kImported shows that import's own message, and the list stays
    // unchanged.
    if (imported.outcome != ImportOutcome::kImported) {
        host_.ShowMessage(imported.MessageText(), kMacroMessageCaption, kMessageBoxOneButton);
        return;
    }
    const int row = list_->AddString(imported.macro.name, imported.macro.id);
    // The imported macro is selected only when nothing was selected before; otherwise the shown
    // macro stays.
    if (list_->GetCurSel() < 0) Select(row);
}

void MacroListPanel::ExportMacro() {
    const int macro_id = SelectedMacroId();
    if (macro_id <= 0) {
        host_.ShowMessage(kSelectMacroFirstText, kMacroMessageCaption, kMessageBoxOneButton);
        return;
    }
    const std::optional<std::string> path = host_.Files().Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ExportMacro));
    if (!path) return;
    // Written with ::tastrel:: because inside this member the plain name ExportMacro would find
    // the member function, not the free one.
    if (!::tastrel::ExportMacro(host_.Database(), macro_id, *path)) {
        host_.ShowMessage(kFileNotWrittenText, kMacroMessageCaption, kMessageBoxOneButton);
    }
}

void MacroListPanel::ShowMenu(int row) {
    if (!list_ || row < 0) return;
    // The clicked row is selected and shown first, so the menu's commands act on that macro.
    list_->SetCurSel(row);
    OnRowChosen();
    const quorvi::HWND window = host_.Window().GetSafeHwnd();
    const quorvi::CPoint at = quorvi::WindowSystem::Instance().GetCursorPos();
    // The menu deletes itself when it closes.
    auto* menu = new quorvi::MenuWnd();
    // The menu posts kMsgMacroListCommand to the main window, which reaches OnWindowMessage.
    if (!menu->Create(window, at, kMsgMacroListCommand, std::string(), 0, kMenuWidth, quorvi::BACK_MODE_NORMAL)) {
        delete menu;
        return;
    }
    for (const MenuEntry& entry : kMenu) menu->AddMenu(host_.Text(entry.text), quorvi::UINT(entry.command));
    menu->ShowMenu();
}

void MacroListPanel::OnRowChosen() {
    // Clicking the row already shown does nothing, so its records are not reloaded on each click.
    if (SelectedMacroId() != shown_macro_) Select(list_->GetCurSel());
}

void MacroListPanel::Select(int row) {
    if (!list_) return;
    // A row past the end becomes -1, that is no selection. Then SelectedMacroId gives 0 and
    // on_selected_ receives 0.
    list_->SetCurSel(row < list_->GetItemCount() ? row : -1);
    list_->EnsureVisible(list_->GetCurSel());
    // shown_macro_ is set before the callback, so OnRowChosen compares against the macro now being
    // shown.
    shown_macro_ = SelectedMacroId();
    if (on_selected_) on_selected_(shown_macro_);
}

bool MacroListPanel::HasName(const std::string& name) const {
    // The check uses the list's FindString over the shown rows, not the stored macros.
    return list_ && list_->FindString(name) >= 0;
}

}  // namespace tastrel
