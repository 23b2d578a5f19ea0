/*
 * Runs the profile column of the key-assignment page: Build makes the buttons, list and link line,
 * Place lays them out from the page area, and AddRoutes and OnWindowMessage feed clicks and menu
 * commands into the operations. The operations read and write profile records through the host's
 * database, and MakeActive keeps the list's selection, the database's active profile and the
 * window state in agreement. Fill rebuilds the list from the database and is held back while a
 * rename field is open. Switching queues a send of the profile to the keyboard; deleting waits on
 * a send of the key assignments.
 */
#include "app/pages/profile_list_panel.h"

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/keys/app_profile_switcher.h"
#include "app/pages/page_controls.h"
#include "app/pages/page_routes.h"
#include "app/pages/profile_names.h"
#include "app/platform/file_chooser.h"
#include "app/store/default_profiles.h"
#include "app/store/profile_exchange.h"
#include "app/window/job_table.h"
#include "app/window/keyboard_choices.h"
#include "app/window/program_engines.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_wnd.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr int kProfileText = 65;
constexpr int kRenameCaption = 33;
constexpr int kNameRefusedText = 330;
constexpr int kTooManyProfilesText = 295;
constexpr int kDeleteQuestionText = 290;
constexpr int kDeleteCaption = 291;
constexpr int kExportCaption = 27;
constexpr int kSelectProfileText = 951;
constexpr int kExportFailedText = 952;

constexpr ColorRef kColumnColour{0x1E1712};
constexpr int kButtonSize = 28;
constexpr int kButtonStep = 40;
constexpr int kInset = 10;
constexpr int kMenuWidth = 150;
// The line below the list that names the applications the profile follows: two lines of its text.
constexpr int kLinkLineHeight = 34;

struct ToolButton {
    UINT id;
    const char* skin;
    int tooltip;
};
constexpr ToolButton kToolButtons[] = {
    {ProfileListPanel::kNewId, "imgbtn_add.png", 28},       {ProfileListPanel::kDeleteId, "imgbtn_del.png", 30},
    {ProfileListPanel::kRenameId, "imgbtn_edit.png", 29},   {ProfileListPanel::kImportId, "imgbtn_import.png", 26},
    {ProfileListPanel::kExportId, "imgbtn_export.png", 27},
};

// The list's menu: each command with the text of the button that does the same.
struct MenuEntry {
    int command;
    int text;
};
constexpr MenuEntry kMenuEntries[] = {
    {ProfileListPanel::kMenuRename, 29},
    {ProfileListPanel::kMenuDelete, 30},
    {ProfileListPanel::kMenuImport, 26},
    {ProfileListPanel::kMenuExport, 27},
};

}  // namespace

// For a page area of {0, 0, 800, 600} this gives {10, 58, 230, 580}, a column 220 pixels wide.
CRect ProfileListPanel::Column(CRect page_area) {
    // Below the page heading, which ends 48 pixels into the page area.
    return {page_area.left + 10, page_area.top + 58, page_area.left + 230, page_area.bottom - 20};
}

void ProfileListPanel::Build(MControl& panel) {
    background_ = AddArea<CArea>(panel, kBackgroundId);
    background_->SetTransparent(0, 0, kColumnColour);
    for (std::size_t i = 0; i < std::size(kToolButtons); ++i) {
        auto* button = AddControl<CImageButton>(panel, kToolButtons[i].id);
        button->SetImage(kToolButtons[i].skin, MButton::kStateCount);
        texts_.Tooltip(button, kToolButtons[i].tooltip);
        buttons_[i] = button;
    }
    list_ = AddControl<DListBox>(panel, kListId);
    list_->SetImage("icon/icon_circle.png", 2);
    list_->SetEditImage("img_edit.png");
    list_->EnableShowEdit(1);
    links_.Build(panel);
}

void ProfileListPanel::Place(CRect page_area) {
    if (!list_) return;
    const CRect column = Column(page_area);
    background_->SetRect(column);
    const int buttons_top = column.top + kInset;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // With column.left 10, the buttons start at 26, 66, 106, 146 and 186; the last ends at
        // 214, inside the inset right edge at 220.
        const int left = column.left + kInset + 6 + int(i) * kButtonStep;
        buttons_[i]->SetRect({left, buttons_top, left + kButtonSize, buttons_top + kButtonSize});
    }
    // The link line takes the bottom 34 pixels inside the inset, and the list fills the space
    // between the buttons and that line. For a column bottom of 580, line_top is 536, and the list
    // runs from 106 to 536.
    const int line_top = column.bottom - kInset - kLinkLineHeight;
    list_->SetRect({column.left + kInset, buttons_top + kButtonSize + kInset, column.right - kInset, line_top});
    links_.Place({column.left + kInset + 6, line_top, column.right - kInset, column.bottom - kInset});
}

void ProfileListPanel::AddRoutes(ControlDispatchTable& table) {
    // The list reports its row in wparam for clicks and in lparam when an edit ends; any other
    // notice answers 0, unhandled.
    table.Add(kListId, std::nullopt, [this](const ControlNotice& notice) -> LRESULT {
        switch (notice.code) {
            case QN_CLICKED: OnChosen(int(notice.wparam)); return 1;
            case QN_RCLICK: OpenMenu(int(notice.wparam)); return 1;
            case QN_EDITEND: OnRenameEnded(int(notice.lparam)); return 1;
            default: return 0;
        }
    });
    table.Add(kNewId, QN_CLICKED, Handle([this] { AddProfile(); }));
    table.Add(kDeleteId, QN_CLICKED, Handle([this] { DeleteSelected(); }));
    table.Add(kRenameId, QN_CLICKED, Handle([this] { StartRename(); }));
    table.Add(kImportId, QN_CLICKED, Handle([this] { Import(); }));
    table.Add(kExportId, QN_CLICKED, Handle([this] { ExportSelected(); }));
}

bool ProfileListPanel::OnWindowMessage(UINT msg, WPARAM, LPARAM lparam) {
    // The links panel is asked first: it owns the pick message and the menu ids from 610 up, which
    // this panel's commands (605 to 608) do not share.
    if (links_.OnWindowMessage(msg)) return true;
    if (msg != kMsgProfileListMenu) return false;
    if (links_.OnMenuCommand(int(lparam))) return true;
    switch (int(lparam)) {
        case kMenuDelete: DeleteSelected(); break;
        case kMenuRename: StartRename(); break;
        case kMenuImport: Import(); break;
        case kMenuExport: ExportSelected(); break;
        default: break;
    }
    // Any message of the list's menu counts as handled, even an unknown command.
    return true;
}

// ---- filling and marking ----

void ProfileListPanel::Fill() {
    if (!list_) return;
    if (list_->GetEditIndex() >= 0) {
        // Refilling now would take the entry away from under the rename field.
        fill_pending_ = true;
        return;
    }
    fill_pending_ = false;
    KeyboardDB& database = host_.Database();
    const std::string base_name = host_.Text(kProfileText);
    // Profiles come from the default-profile step, so the list is built from what that step leaves
    // in the database.
    const std::vector<ProfileRecord> profiles = EnsureDefaultProfiles(database, base_name);
    const int language = ProcessState::Instance().LanguageId();
    list_->DeleteAllItems();
    for (const ProfileRecord& profile : profiles) {
        list_->AddString(DisplayProfileName(profile.name, language, base_name), LONG(profile.id));
    }
    int active = database.GetActiveProfile();
    // An active profile of 0 means none is set; the first profile is then made active and stored,
    // so the list always has a mark when it has entries.
    if (active == 0 && !profiles.empty()) {
        active = profiles.front().id;
        database.SetActiveProfile(active);
    }
    WindowState& state = host_.State();
    // With no profiles, the window state keeps its earlier profile.
    if (active != 0) state.active_profile = active;
    // The key layer goes back to 0 on each refill.
    state.key_layer = 0;
    // The mark is set by profile id, not by row, so it survives reordering.
    list_->SetCurData(LONG(state.active_profile.load()));
    OnProfileShown(state.active_profile);
}

bool ProfileListPanel::MakeActive(int profile_id) {
    // Nothing changes anywhere when the profile is unknown.
    if (!ChooseActiveProfile(host_.Database(), host_.State(), profile_id)) return false;
    host_.Engines().Macros().LoadTriggerTable(profile_id, 0);
    if (list_) list_->SetCurData(LONG(profile_id));
    OnProfileShown(profile_id);
    return true;
}

void ProfileListPanel::OnProfileShown(int profile_id) {
    if (profile_shown_) profile_shown_();
    links_.Show(profile_id);
    // The switcher is told only when one exists.
    if (AppProfileSwitcher* switcher = host_.AppProfiles()) switcher->OnProfileInUse(profile_id);
}

bool ProfileListPanel::SwitchTo(int profile_id) {
    if (!MakeActive(profile_id)) return false;
    // A waiting job reads the active profile when it runs, so quick switches send once.
    host_.QueueJobOnce(kJobSendProfile);
    return true;
}

void ProfileListPanel::OnChosen(int row) {
    // The profile may have gone meanwhile (another program's copy of the database): show what is there.
    if (!SwitchTo(int(list_->GetItemData(row)))) Fill();
}

MenuWnd* ProfileListPanel::OpenMenu(int row) {
    // The menu's commands act on the entry it was opened on.
    if (row != list_->GetCurSel()) OnChosen(row);
    MWindow& window = host_.Window();
    auto* menu = new MenuWnd();
    const CPoint at = WindowSystem::Instance().GetCursorPos();
    // If the menu cannot be created, auto-delete is turned off and the menu is deleted here, and
    // null is returned.
    if (!menu->Create(window.GetSafeHwnd(), at, kMsgProfileListMenu, "bk_menu.png", 8, kMenuWidth, BACK_MODE_STRETCH)) {
        menu->SetAutoDelete(false);
        delete menu;
        return nullptr;
    }
    for (const MenuEntry& entry : kMenuEntries) menu->AddMenu(host_.Text(entry.text), UINT(entry.command));
    // GetCurData reads the entry marked after the switch above.
    links_.AddMenuEntries(*menu, int(list_->GetCurData()));
    menu->ShowMenu();
    return menu;
}

// ---- the user's operations ----

void ProfileListPanel::StartRename() {
    const int row = list_->GetCurSel();
    if (row < 0) return;
    text_before_rename_ = list_->GetItemText(row);
    // If the edit field does not open, no focus moves.
    if (!list_->ShowEdit()) return;
    // Typing goes to the field at once; moving the focus elsewhere ends the rename.
    if (PaintManager* manager = list_->OwnerManager()) manager->SetFocusControl(list_->GetControl(MListBox::kEditorId));
}

void ProfileListPanel::OnRenameEnded(int row) {
    const std::string text = list_->GetItemText(row);
    // A refused name puts the old text back in the list; the database is left alone.
    if (IsRefusedProfileName(text)) {
        host_.ShowMessage(kNameRefusedText, kRenameCaption, kMessageBoxOneButton);
        list_->ModifyItemString(row, text_before_rename_);
    } else if (text != text_before_rename_) {
        // An unchanged default name keeps its stored form, so it still follows the language.
        host_.Database().RenameProfile(int(list_->GetItemData(row)), text);
    }
    // A fill held back during the rename runs now.
    if (fill_pending_) Fill();
}

void ProfileListPanel::AddProfile() {
    const int count = list_->GetItemCount();
    // The limit is 200 entries; reaching it shows a message and nothing is added.
    if (count >= kMostProfiles) {
        host_.ShowMessage(kTooManyProfilesText, kProfileText, kMessageBoxOneButton);
        return;
    }
    std::vector<std::string> taken;
    for (int row = 0; row < count; ++row) taken.push_back(list_->GetItemText(row));
    const std::string name = UniqueProfileName(host_.Text(kProfileText), taken);
    // An empty name from UniqueProfileName, or an id of 0 or below from the database, ends the add
    // without a list entry.
    if (name.empty()) return;
    ProfileRecord profile;
    profile.name = name;
    const int id = host_.Database().AddProfile(profile);
    if (id <= 0) return;
    // The entry is appended before switching, so SwitchTo finds it when it marks the list.
    list_->AddString(name, LONG(id));
    SwitchTo(id);
}

void ProfileListPanel::DeleteSelected() {
    const int row = list_->GetCurSel();
    // The last remaining profile is never deleted, and nothing happens without a selection.
    if (list_->GetItemCount() <= 1 || row < 0) return;
    // Deletion goes ahead only on the first button of the two-button question.
    if (host_.ShowMessage(kDeleteQuestionText, kDeleteCaption, kMessageBoxTwoButtons) != kMessageBoxFirstButton) return;
    if (!host_.Database().DeleteProfile(int(list_->GetItemData(row)))) return;
    list_->DeleteItem(row);
    // The entry before the deleted one takes over (the new first one when the first went), in the
    // database too, so the keys that fire are the ones the list shows.
    MakeActive(int(list_->GetItemData(row > 0 ? row - 1 : 0)));
    // The key assignments are sent while the wait dialog stays up until that job is over.
    host_.RunJobWithWait(kJobSendKeyAssignments);
}

void ProfileListPanel::Import() {
    // Importing makes a profile as the new-profile button does, within the same limit.
    if (list_->GetItemCount() >= kMostProfiles) {
        host_.ShowMessage(kTooManyProfilesText, kProfileText, kMessageBoxOneButton);
        return;
    }
    const std::optional<std::string> path = host_.Files().Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportProfile));
    if (!path) return;
    const ProfileImport imported = ImportProfile(host_.Database(), *path);
    // Only a successful import adds an entry; other outcomes may still bring a message below.
    if (imported.outcome == ImportOutcome::kImported) {
        list_->AddString(imported.profile_name, LONG(imported.profile_id));
        SwitchTo(imported.profile_id);
    }
    // Why the file was refused, or which of its keys were left out.
    if (const int message = imported.MessageText(); message != 0) {
        host_.ShowMessage(message, kProfileText, kMessageBoxOneButton);
    }
}

void ProfileListPanel::ExportSelected() {
    const int row = list_->GetCurSel();
    // Export needs a selected entry; without one the user is asked to select a profile.
    if (row < 0) {
        host_.ShowMessage(kSelectProfileText, kExportCaption, kMessageBoxOneButton);
        return;
    }
    const std::optional<std::string> path = host_.Files().Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ExportProfile));
    if (!path) return;
    // The list's text for the row is passed to the export together with the profile id.
    if (!ExportProfile(host_.Database(), int(list_->GetItemData(row)), list_->GetItemText(row), *path)) {
        host_.ShowMessage(kExportFailedText, kExportCaption, kMessageBoxOneButton);
    }
}

}  // namespace tastrel
