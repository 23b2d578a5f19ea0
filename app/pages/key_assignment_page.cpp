/*
 * Builds and places the key-assignment page's controls, keeps them in step with the stored
 * assignments of the active profile and layer, and turns the user's clicks and menu choices into
 * stored rows. ShowActiveProfile reads the assignments into rows_, and layout_ holds the layout's
 * keys; each lookup of the chosen key goes through these two. Picker choices and key commands end
 * in StoreAssignment or the custom-key dialog, after which AfterAssignmentsChanged reloads the
 * engine's trigger table and then the view. Key-action presses arriving as window messages are
 * handed to actions_.
 */
#include "app/pages/key_assignment_page.h"

#include <algorithm>

#include "app/keys/assignment_limit.h"
#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"
#include "app/pages/assigned_key_marks.h"
#include "app/pages/assignment_texts.h"
#include "app/pages/custom_key_dlg.h"
#include "app/pages/key_menu.h"
#include "app/pages/keyboard_view_filler.h"
#include "app/pages/page_controls.h"
#include "app/window/program_engines.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/key_func_control.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/window_system.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr const char* kPickerSkin = "img_customkey.png";
constexpr int kPickerSkinFrames = 4;
constexpr Argb kPickerText{0xFFFFFFFF};
constexpr Argb kStatusText{0xFFD2DCE6};
constexpr int kStatusSize = 14;
constexpr ColorRef kBackgroundColour{0x000000};
constexpr int kBackgroundTransparency = 75;

// The gaps between the page's parts, and their sizes.
constexpr int kMargin = 10;
constexpr int kStatusHeight = 28;
constexpr int kPickerWidth = 893;
constexpr int kPickerHeight = 228;

// Language texts.
constexpr int kKeyAssignmentText = 51;
constexpr int kDisabledText = 202;
constexpr int kLimitText = 294;
constexpr int kKeyTitleText = 304;
constexpr int kChooseKeyText = 883;
constexpr int kDefaultText = 884;

}  // namespace

KeyAssignmentPage::KeyAssignmentPage(PageHost& host)
    : BasicPage(host, kKeyAssignmentPageId, kNavKeyAssignment),
      profiles_(host, texts_),
      actions_(host, [this](int profile_id) { return SwitchProfile(profile_id); }) {}

KeyAssignmentPage::~KeyAssignmentPage() = default;

void KeyAssignmentPage::Build(MTabLayout& panel) {
    // A shade behind the keyboard and the picker that sets them apart from the window's picture.
    background_ = AddArea<CArea>(panel, kBackgroundId);
    background_->SetTransparent(kBackgroundTransparency, kBackgroundTransparency, kBackgroundColour);
    profiles_.Build(panel);

    view_ = AddControl<KeyboardCtrl>(panel, kKeyViewId);
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeSelect);
    view_->EnableKBTips(1);
    texts_.Caption(view_, kKeyTitleText);
    // Over the view, so the marks show on its keys; they take no clicks.
    marks_ = AddControl<AssignedKeyMarks>(panel, kAssignedKeyMarksId);

    status_ = AddControl<MText>(panel, kKeyStatusId);
    status_->SetFontWidth(kStatusSize);
    status_->SetTextColor(kStatusText);
    status_->EnableVCenter(1);

    picker_ = AddControl<KeyFuncControl>(panel, kKeyPickerId);
    picker_->SetImage(kPickerSkin, kPickerSkinFrames);
    picker_->SetTextColor(kPickerText);
    picker_->InitItemInfo();
    picker_->SetEnabled(0);
    texts_.Custom([picker = picker_](const TextSource& texts) {
        for (const ValueText& media : kMediaFunctionTexts) picker->SetItemDesc(media.value, texts(media.text));
    });

    // Connected last, once the controls exist, so a press arriving from now on finds the page
    // built.
    actions_.Connect();
}

void KeyAssignmentPage::Place(CRect panel) {
    // The profile list takes its column; the key view and the picker share the rest, top and bottom
    // lined up with the column.
    profiles_.Place(panel);
    const CRect column = ProfileListPanel::Column(panel);
    const int left = column.right + kMargin;
    const int right = panel.right - kMargin;
    background_->SetRect(CRect(left, column.top, right, column.bottom));
    // The picker sits a margin above the column's bottom, the status line a margin above the
    // picker, and the view ends half a margin above the status line.
    const int picker_top = column.bottom - kMargin - kPickerHeight;
    const int status_top = picker_top - kMargin - kStatusHeight;
    view_->SetRect(CRect(left, column.top, right, status_top - kMargin / 2));
    marks_->SetRect(view_->GetRect());
    status_->SetRect(CRect(left, status_top, right, status_top + kStatusHeight));
    // Centres the picker in the free width: 1000 pixels leave (1000 - 893) / 2 = 53 on its left; a
    // narrower room puts it at the left edge.
    const int picker_left = left + std::max(0, (right - left - kPickerWidth) / 2);
    picker_->SetRect(CRect(picker_left, picker_top, picker_left + kPickerWidth, picker_top + kPickerHeight));
    // The view's new width changes the picture's scale, so a loaded layout is filled in again.
    if (layout_) OnLayoutLoaded(*layout_);
}

void KeyAssignmentPage::AddRoutes(ControlDispatchTable& table) {
    profiles_.AddRoutes(table);
    table.Add(kKeyViewId, std::nullopt, [this](const ControlNotice& notice) { return OnKeyViewNotice(notice); });
    table.Add(kKeyPickerId, QN_CLICKED, [this](const ControlNotice& notice) { return OnFunctionPicked(notice); });
    // A key command reported by any control runs for the chosen key, its code in wparam.
    table.Add(ControlRoute{1, 0, std::nullopt,
                           [this](const ControlNotice& notice) -> LRESULT {
                               RunKeyCommand(int(notice.wparam));
                               return 1;
                           },
                           kMsgKeyMenuCommand});
}

void KeyAssignmentPage::OnShown() { ShowActiveProfile(); }

void KeyAssignmentPage::OnLayoutLoaded(const LayoutState& layout) {
    // The page keeps the layout shared from the window state, which LayoutKey and later placements
    // read.
    layout_ = host_.State().Layout();
    // The picture is shown as large as the room beside the profile list allows.
    const int room = view_->GetRect().Width();
    // Shrinks only: a 1200-pixel picture in 900 pixels of room gets 0.75, while a smaller picture
    // or an unplaced view (room 0) keeps 1.0.
    const double scale = layout.picture.width > room && room > 0 ? double(room) / layout.picture.width : 1.0;
    FillKeyboardView(*view_, layout, scale);
    // The chosen code may not exist in the new layout, so the choice is dropped before the view is
    // redrawn.
    selected_key_.reset();
    profiles_.OnLayoutLoaded();
    ShowActiveProfile();
}

void KeyAssignmentPage::OnLanguageChanged() {
    BasicPage::OnLanguageChanged();
    profiles_.OnLanguageChanged();
    ShowActiveProfile();
}

void KeyAssignmentPage::OnProfileApplied() {
    profiles_.OnProfileApplied();
    ShowActiveProfile();
}

bool KeyAssignmentPage::SwitchProfile(int profile_id) {
    if (!profiles_.SwitchTo(profile_id)) return false;
    ShowActiveProfile();
    return true;
}

void KeyAssignmentPage::OnExit() { actions_.Disconnect(); }

bool KeyAssignmentPage::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // The profile list sees each message first and keeps those it handles.
    if (profiles_.OnWindowMessage(msg, wparam, lparam)) return true;
    switch (msg) {
        case kMsgKeyMenuCommand:
            RunKeyCommand(int(lparam));
            return true;
        case kMsgKeyAssignmentAction:
            // Unpacks the press in the order the actions' sink posted it: type in lparam, data row
            // id in wparam.
            actions_.Perform(int(lparam), int(wparam));
            return true;
        default:
            return false;
    }
}

// ---- what the view shows ----

void KeyAssignmentPage::ShowActiveProfile() {
    if (!view_) return;
    const WindowState& state = host_.State();
    // Reloaded on each call, so rows_ always matches the profile and layer now shown.
    rows_ = host_.Database().GetKeyAssignments(state.active_profile, state.key_layer);
    // Key rectangles are relative to the picture, so they are shifted by its offset and the view's
    // position to land on the marks control.
    const CPoint origin = view_->GetPictureOffset() + view_->GetRect().TopLeft();
    std::vector<AssignedKeyMarks::Mark> marks;
    // Tips are cleared first so a key whose assignment went loses its tip.
    view_->ResetTipKey();
    for (const KEY_INFO& key : view_->GetKeyItems()) {
        const std::optional<KeyAssignmentRecord> row = StoredAssignment(int(key.code));
        if (!row) continue;
        marks.push_back({key.rect.Offset(origin), row->macro_desc});
        const std::optional<int> type_text = AssignmentTypeText(row->macro_type);
        view_->SetTipKey(key.code, type_text ? host_.Text(*type_text) : std::string(), row->macro_desc);
    }
    marks_->SetMarks(std::move(marks));
    // Runs last so the status line reads from the rows just loaded.
    ShowChosenKey();
}

void KeyAssignmentPage::ShowChosenKey() {
    const KeyItem* key = selected_key_ ? LayoutKey(*selected_key_) : nullptr;
    // Without a chosen key the picker is disabled and its check cleared.
    picker_->SetEnabled(key ? 1 : 0);
    if (!key) {
        picker_->SetItemCheckByItemData(0);
        status_->SetTitle(host_.Text(kChooseKeyText).c_str());
        return;
    }
    const std::optional<KeyAssignmentRecord> row = StoredAssignment(key->code);
    // The picker marks a function only for a plain key assignment whose macro_value2 is 0; any
    // other row or none clears the mark.
    picker_->SetItemCheckByItemData(row && row->macro_type == kAssignmentKey && row->macro_value2 == 0 ? row->macro_value : 0);
    std::string what = host_.Text(kDefaultText);
    if (row) {
        const std::optional<int> type_text = AssignmentTypeText(row->macro_type);
        what = type_text ? host_.Text(*type_text) : std::string();
        // With type text "X" and description "Y" the line reads "X: Y"; a description equal to the
        // type text is not repeated, and without a type text the description stands alone.
        if (!row->macro_desc.empty() && row->macro_desc != what) what += what.empty() ? row->macro_desc : ": " + row->macro_desc;
    }
    status_->SetTitle((key->desc + "  \u2192  " + what).c_str());
}

std::optional<KeyAssignmentRecord> KeyAssignmentPage::StoredAssignment(int code) const {
    // The first row for the code wins; a copy is returned, so it stays valid after rows_ is
    // reloaded.
    const auto row = std::find_if(rows_.begin(), rows_.end(), [code](const KeyAssignmentRecord& r) { return r.key_code == code; });
    if (row == rows_.end()) return std::nullopt;
    return *row;
}

const KeyItem* KeyAssignmentPage::LayoutKey(int code) const {
    if (!layout_) return nullptr;
    const auto key = std::find_if(layout_->keys.begin(), layout_->keys.end(), [code](const KeyItem& k) { return k.code == code; });
    // Points into layout_'s key list and is only valid while that layout is held.
    return key == layout_->keys.end() ? nullptr : &*key;
}

// ---- the user's choices ----

LRESULT KeyAssignmentPage::OnKeyViewNotice(const ControlNotice& notice) {
    const int code = int(notice.lparam);
    if (notice.code == QN_CLICKED) {
        SelectKey(code);
    } else if (notice.code == QN_RCLICK) {
        SelectKey(code);
        // A right click on a place with no layout key clears the choice and opens no menu.
        if (selected_key_) OpenKeyMenu(*selected_key_);
    }
    return 1;
}

void KeyAssignmentPage::SelectKey(int code) {
    // Code 0 and codes the layout lacks clear the choice.
    if (code != 0 && LayoutKey(code)) {
        selected_key_ = code;
    } else {
        selected_key_.reset();
    }
    ShowChosenKey();
}

void KeyAssignmentPage::OpenKeyMenu(int code) {
    // The menu opens below the key, where the pointer that chose it is.
    for (const KEY_INFO& key : view_->GetKeyItems()) {
        if (int(key.code) != code) continue;
        const CRect rect = key.rect.Offset(view_->GetPictureOffset() + view_->GetRect().TopLeft());
        const CPoint at = WindowSystem::Instance().ClientToScreen(host_.Window().GetSafeHwnd(), CPoint(rect.left, rect.bottom));
        const std::optional<KeyAssignmentRecord> row = StoredAssignment(code);
        // The returned menu is not kept: it deletes itself when it closes.
        tastrel::OpenKeyMenu(host_.Window(), at, row ? row->macro_type : kAssignmentDefault,
                             [this](int number) { return host_.Text(number); });
        return;
    }
}

LRESULT KeyAssignmentPage::OnFunctionPicked(const ControlNotice& notice) {
    if (!selected_key_) return 1;
    int index = 0, value = 0, checked = 0, media = 0;
    std::string desc;
    // The picked item must be the one the notice names; otherwise the click stores nothing.
    if (!picker_->GetCurItemData(index, value, checked, media, desc) || value != int(notice.wparam)) return 1;
    StoreAssignment(kAssignmentKey, value, desc);
    return 1;
}

void KeyAssignmentPage::RunKeyCommand(int command) {
    if (!selected_key_) return;
    if (command == kKeyCommandRestoreDefault) {
        // Restoring the default adds no assignment, so it skips the limit check.
        StoreAssignment(kAssignmentDefault, 0, std::string());
    } else if (command == kKeyCommandDisable) {
        if (HasRoomFor(kAssignmentDisabled)) StoreAssignment(kAssignmentDisabled, 1, host_.Text(kDisabledText));
    } else if (const std::optional<int> mode = DialogModeOf(command)) {
        if (HasRoomFor(*mode)) OpenCustomKeyDialog(*mode);
    }
}

bool KeyAssignmentPage::HasRoomFor(int type) {
    // Dereferences selected_key_; every caller has checked it first.
    if (!AssignmentLimitReached(rows_, *selected_key_, type)) return true;
    host_.ShowMessage(kLimitText, kKeyAssignmentText, kMessageBoxOneButton);
    return false;
}

void KeyAssignmentPage::OpenCustomKeyDialog(int mode) {
    CustomKeyDlg dialog({host_.Database(), host_.Files(), [this](int number) { return host_.Text(number); }},
                        ChosenKeyRow(), mode);
    // The view and the engine are refreshed only when the dialog reports a stored change.
    if (dialog.Run(host_.Window())) AfterAssignmentsChanged();
}

KeyAssignmentRecord KeyAssignmentPage::ChosenKeyRow() const {
    const WindowState& state = host_.State();
    KeyAssignmentRecord row;
    row.profile = state.active_profile;
    row.fn_layer = state.key_layer;
    row.key_code = *selected_key_;
    // Besides the layout code, the row carries the key's usage code and, for a key on the layout,
    // its name.
    row.layout_value = VirtualKeyToUsage(*selected_key_);
    if (const KeyItem* key = LayoutKey(*selected_key_)) row.layout_desc = key->name;
    return row;
}

void KeyAssignmentPage::StoreAssignment(int type, int value, const std::string& description) {
    KeyAssignmentRecord row = ChosenKeyRow();
    row.macro_type = type;
    row.macro_value = value;
    row.macro_desc = description;
    // A row with value 0 only removes the key's assignment.
    host_.Database().SetKeyAssignment(row);
    AfterAssignmentsChanged();
}

void KeyAssignmentPage::AfterAssignmentsChanged() {
    const WindowState& state = host_.State();
    // The engine's table is reloaded before the view so that the keys it withholds match what the
    // page shows.
    host_.Engines().Macros().LoadTriggerTable(state.active_profile, state.key_layer);
    ShowActiveProfile();
}

}  // namespace tastrel
