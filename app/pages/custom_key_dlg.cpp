/*
 * A modal dialog that gives one key of a profile's base layer a key combination, macro, mouse
 * button, built-in function, program, web address, pasted text or profile switch. The constructor
 * reads the key's stored assignment once. ShowType rebuilds the form whenever the type changes: it
 * shows only the fields that type uses and prefills them when the type matches the stored one. On
 * OK, Collect checks the form and builds an Assignment, the assignment limit is checked, and Store
 * writes any extra data row before the key's own row.
 */
#include "app/pages/custom_key_dlg.h"

#include <cstdlib>
#include <filesystem>

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/keys/assignment_limit.h"
#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"
#include "app/keys/key_names.h"
#include "app/pages/assignment_texts.h"
#include "app/pages/page_controls.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_style.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using namespace quorvi;

// The kinds the dialog offers, in the order of its type list.
constexpr int kOfferedTypes[] = {kAssignmentKey,           kAssignmentMacro,       kAssignmentMouseButton,
                                 kAssignmentBuiltinFunction, kAssignmentLaunchProgram, kAssignmentOpenWebPage,
                                 kAssignmentPasteText,     kAssignmentSwitchProfile};

constexpr const char* kBackground = "bk_customkey.png";
constexpr const char* kComboSkin = "img_combobox.png";
constexpr const char* kEditSkin = "img_edit.png";
constexpr const char* kCheckSkin = "btn_checkbox.png";
constexpr Argb kFieldText{0xFFE6E6E6};
constexpr Argb kPreviewText{0xFF8FD8FF};
constexpr int kCaptionSize = 16;
constexpr int kLabelSize = 13;

// Rows of the form: labels left, their fields right.
constexpr int kFieldLeft = 180;
constexpr int kFieldRight = 620;
constexpr int kValueRowTop = 146;
constexpr int kRowHeight = 30;
constexpr int kBrowseWidth = 110;
// Four modifier boxes share the field width: (620 - 180) / 4 = 110 pixels each, every box 100 wide
// with a 10-pixel gap.
constexpr int kBoxWidth = (kFieldRight - kFieldLeft) / 4;

struct ControlPlace {
    UINT id;
    CRect rect;
};
// The value list, key field, text field and browse button share one row; ShowType shows only those
// the type needs.
constexpr ControlPlace kLayout[] = {
    {CustomKeyDlg::kCaptionId, {20, 8, 640, 40}},
    {CustomKeyDlg::kKeyLabelId, {40, 62, 170, 92}},
    {CustomKeyDlg::kKeyNameId, {kFieldLeft + 8, 62, kFieldRight, 92}},
    {CustomKeyDlg::kTypeLabelId, {40, 104, 170, 134}},
    {CustomKeyDlg::kTypeListId, {kFieldLeft, 104, kFieldRight, 134}},
    {CustomKeyDlg::kValueLabelId, {40, kValueRowTop, 170, kValueRowTop + kRowHeight}},
    {CustomKeyDlg::kValueListId, {kFieldLeft, kValueRowTop, kFieldRight, kValueRowTop + kRowHeight}},
    {CustomKeyDlg::kKeyFieldId, {kFieldLeft, kValueRowTop, kFieldRight, kValueRowTop + kRowHeight}},
    {CustomKeyDlg::kTextFieldId, {kFieldLeft, kValueRowTop, kFieldRight, kValueRowTop + kRowHeight}},
    {CustomKeyDlg::kBrowseId, {kFieldRight - kBrowseWidth, kValueRowTop, kFieldRight, kValueRowTop + kRowHeight}},
    {CustomKeyDlg::kModifierLabelId, {40, 190, 170, 220}},
    {CustomKeyDlg::kShiftId, {kFieldLeft, 190, kFieldLeft + kBoxWidth - 10, 220}},
    {CustomKeyDlg::kCtrlId, {kFieldLeft + kBoxWidth, 190, kFieldLeft + 2 * kBoxWidth - 10, 220}},
    {CustomKeyDlg::kWinId, {kFieldLeft + 2 * kBoxWidth, 190, kFieldLeft + 3 * kBoxWidth - 10, 220}},
    {CustomKeyDlg::kAltId, {kFieldLeft + 3 * kBoxWidth, 190, kFieldLeft + 4 * kBoxWidth - 10, 220}},
    {CustomKeyDlg::kPreviewId, {kFieldLeft + 8, 234, kFieldRight, 264}},
    {CustomKeyDlg::kOkId, {CustomKeyDlg::kWidth - 270, CustomKeyDlg::kHeight - 56, CustomKeyDlg::kWidth - 160, CustomKeyDlg::kHeight - 24}},
    {CustomKeyDlg::kCancelId, {CustomKeyDlg::kWidth - 140, CustomKeyDlg::kHeight - 56, CustomKeyDlg::kWidth - 30, CustomKeyDlg::kHeight - 24}},
};

// Language texts.
constexpr int kOkText = 20;
constexpr int kProfileText = 65;
constexpr int kMacroText = 206;
constexpr int kNoRecordsText = 293;
constexpr int kKeyText = 304;
constexpr int kMacroNameText = 331;
constexpr int kLimitText = 294;
constexpr int kTypeText = 860;
constexpr int kAssignmentText = 861;
constexpr int kPressKeyTip = 862;
constexpr int kCancelText = 863;
constexpr int kBrowseText = 864;
constexpr int kProgramText = 865;
constexpr int kAddressText = 866;
constexpr int kPasteText = 867;
constexpr int kModifiersText = 868;
constexpr int kNoKeyText = 874;
constexpr int kNoProgramText = 875;
constexpr int kNoAddressText = 876;
constexpr int kNoPasteText = 877;
constexpr int kProgramMissingText = 878;
constexpr int kNotStoredText = 880;
constexpr int kProgramFilterText = 881;
constexpr int kChooseProgramText = 882;
constexpr int kNoMacrosText = 886;

// Text fields take long texts (a paste may be a paragraph); the field scrolls.
constexpr std::size_t kTextLimit = 4000;

// Paired by index with kModifierNames and with modifiers_, so all three must keep the same order.
constexpr std::pair<UINT, int> kModifierBoxes[] = {
    {CustomKeyDlg::kShiftId, kModifierShift}, {CustomKeyDlg::kCtrlId, kModifierCtrl},
    {CustomKeyDlg::kWinId, kModifierWindows}, {CustomKeyDlg::kAltId, kModifierAlt}};
constexpr const char* kModifierNames[] = {"Shift", "Ctrl", "Win", "Alt"};

bool UsesValueList(int type) {
    return type == kAssignmentMacro || type == kAssignmentMouseButton || type == kAssignmentBuiltinFunction ||
           type == kAssignmentSwitchProfile;
}

bool UsesTextField(int type) {
    return type == kAssignmentLaunchProgram || type == kAssignmentOpenWebPage || type == kAssignmentPasteText;
}

// Relies on the types from launch-program to switch-profile forming one unbroken run of numbers.
bool UsesOtherData(int type) { return type >= kAssignmentLaunchProgram && type <= kAssignmentSwitchProfile; }

// The virtual key that types this usage, to show a stored combination's key by name.
int VirtualKeyOfUsage(int usage) {
    // Usage 0 means no key, and 0 is what the key field treats as nothing captured.
    if (usage == 0) return 0;
    // The first virtual key that maps to the usage is the one shown, so the lowest of several
    // equivalent keys names the stored key.
    for (int vk = 1; vk < 256; ++vk) {
        if (VirtualKeyToUsage(vk) == usage) return vk;
    }
    return VirtualKeyToUsage(kVkNonUsHash) == usage ? kVkNonUsHash : 0;
}

// The place comes from kLayout by the control's own ID; an ID missing there gets an empty
// rectangle.
void Place(MControl* control) {
    if (control) control->SetRect(CustomKeyDlg::ControlRect(control->GetControlID()));
}

void Show(MControl* control, bool shown) {
    if (control) control->SetVisible(shown ? 1 : 0);
}

}  // namespace

CustomKeyDlg::CustomKeyDlg(Services services, KeyAssignmentRecord key, int mode)
    : services_(std::move(services)), key_(std::move(key)), type_(mode) {
    // The dialog only edits layer 0, so both the read below and the stored row use that layer.
    key_.fn_layer = 0;
    if (services_.database.GetKeyAssignment(key_.profile, 0, key_.key_code, stored_) && UsesOtherData(stored_.macro_type)) {
        OtherDataRecord other;
        // Unless the read fills in the stored assignment's type, the extra data is not taken as
        // that assignment's.
        other.type = -1;
        services_.database.GetOtherData(stored_.macro_value, other);
        if (other.type == stored_.macro_type) stored_other_ = other;
    }
}

CustomKeyDlg::~CustomKeyDlg() = default;

bool CustomKeyDlg::Open(MWindow& owner) {
    LoadBKImage(kBackground);
    SetBackMode(BACK_MODE_NORMAL, 0);
    // A tool window of the fixed dialog size, created at the origin and then centred on the owner.
    if (!Create(owner.GetSafeHwnd(), kTitle, kDialogStyle, WS_EX_TOOLWINDOW, {0, 0, kWidth, kHeight})) return false;
    CenterWindow(&owner);
    return true;
}

// True only when the dialog closed through OK, which happens only after Store succeeded.
bool CustomKeyDlg::Run(MWindow& owner) { return Open(owner) && ShowModal(SW_SHOWNORMAL) == IDOK; }

BOOL CustomKeyDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    // Raises the dialog to the top without moving or resizing it.
    SetWindowPos(0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The form can only be built here, after InitUI has made every control ShowType touches.
    ShowType(type_);
    return 1;
}

CRect CustomKeyDlg::ControlRect(UINT id) {
    for (const ControlPlace& place : kLayout) {
        if (place.id == id) return place.rect;
    }
    return {};
}

void CustomKeyDlg::InitUI(CRect) {
    // Rounded corners: the window shows the background's own alpha.
    SetLayeredWindow(1);
    const TextSource& texts = services_.texts;
    // Each label is placed by its ID and returned, so the caller can keep the ones whose text
    // changes with the type.
    const auto label = [&](UINT id, const std::string& text) {
        auto* made = AddControl<MText>(*this, id, text.c_str());
        made->SetFontWidth(kLabelSize);
        made->EnableVCenter(1);
        Place(made);
        return made;
    };

    caption_ = AddControl<MText>(*this, kCaptionId);
    caption_->SetFontWidth(kCaptionSize);
    caption_->SetAlignment(kAlignCentre);
    caption_->EnableVCenter(1);
    Place(caption_);

    label(kKeyLabelId, texts(kKeyText));
    auto* key_name = AddControl<MText>(*this, kKeyNameId, key_.layout_desc.c_str());
    key_name->SetFontWidth(kLabelSize);
    key_name->SetTextColor(kFieldText);
    key_name->EnableVCenter(1);
    Place(key_name);

    label(kTypeLabelId, texts(kTypeText));
    types_ = AddControl<MComboBox>(*this, kTypeListId);
    types_->SetBackImage(kComboSkin);
    types_->SetTextColor(kFieldText);
    // Every offered type has an entry in the type texts, which the dereference needs; a newly
    // offered type needs one there too.
    for (int type : kOfferedTypes) types_->AddItem(texts(*AssignmentTypeText(type)), type);
    Place(types_);

    value_label_ = label(kValueLabelId, texts(kAssignmentText));
    values_ = AddControl<MComboBox>(*this, kValueListId);
    values_->SetBackImage(kComboSkin);
    values_->SetTextColor(kFieldText);
    Place(values_);

    key_field_ = AddControl<MEdit>(*this, kKeyFieldId);
    key_field_->SetImage(kEditSkin, MEdit::kStateCount);
    key_field_->SetTextColor(kFieldText);
    key_field_->SetTipInfo(texts(kPressKeyTip).c_str());
    // The key's name is all the field shows: typed characters never reach its editor.
    key_field_->EnableCharMessage(0);
    Place(key_field_);

    text_field_ = AddControl<MEdit>(*this, kTextFieldId);
    text_field_->SetImage(kEditSkin, MEdit::kStateCount);
    text_field_->SetTextColor(kFieldText);
    text_field_->SetLimitText(kTextLimit);
    Place(text_field_);

    browse_ = AddControl<MButton>(*this, kBrowseId, texts(kBrowseText).c_str());
    browse_->SetImage(kApplyButtonSkin, MButton::kStateCount);
    Place(browse_);

    modifier_label_ = label(kModifierLabelId, texts(kModifiersText));
    // Boxes are pushed in table order, which ModifierBits and PrefillFromStored rely on when they
    // index modifiers_.
    for (std::size_t i = 0; i < std::size(kModifierBoxes); ++i) {
        auto* box = AddControl<CCheckButton>(*this, kModifierBoxes[i].first, kModifierNames[i]);
        box->SetImage(kCheckSkin, CCheckButton::kStateCount);
        box->SetTextColor(kFieldText);
        Place(box);
        modifiers_.push_back(box);
    }

    preview_ = AddControl<MText>(*this, kPreviewId);
    preview_->SetFontWidth(kLabelSize);
    preview_->SetTextColor(kPreviewText);
    preview_->EnableVCenter(1);
    Place(preview_);

    for (const auto& [id, text] : {std::pair{kOkId, kOkText}, std::pair{kCancelId, kCancelText}}) {
        auto* button = AddControl<MButton>(*this, id, texts(text).c_str());
        button->SetImage(kApplyButtonSkin, MButton::kStateCount);
        Place(button);
    }
}

// ---- the form for a type ----

void CustomKeyDlg::ShowType(int type) {
    type_ = type;
    // A type change ends any key capture, since the key field may now be hidden.
    capturing_ = false;
    const TextSource& texts = services_.texts;
    const std::optional<int> type_text = AssignmentTypeText(type);
    caption_->SetTitle(type_text ? texts(*type_text).c_str() : "");
    // Keeps the list in step when the type comes from the constructor or the stored assignment
    // rather than a click.
    types_->SelectData(type);

    const bool combination = type == kAssignmentKey;
    Show(values_, UsesValueList(type));
    Show(key_field_, combination);
    Show(text_field_, UsesTextField(type));
    Show(browse_, type == kAssignmentLaunchProgram);
    Show(modifier_label_, combination);
    for (CCheckButton* box : modifiers_) Show(box, combination);

    int label = kAssignmentText;
    if (type == kAssignmentLaunchProgram) label = kProgramText;
    if (type == kAssignmentOpenWebPage) label = kAddressText;
    if (type == kAssignmentPasteText) label = kPasteText;
    value_label_->SetTitle(texts(label).c_str());

    // A program is chosen with the browse button; its field shows the file's name only.
    text_field_->SetReadOnly(type == kAssignmentLaunchProgram ? 1 : 0);
    CRect text_row = ControlRect(kTextFieldId);
    // With the browse button at 620 - 110 = 510, the program's field ends at 500; every other type
    // gets the full row back.
    if (type == kAssignmentLaunchProgram) text_row.right = ControlRect(kBrowseId).left - 10;
    text_field_->SetRect(text_row);
    // Everything typed for the previous type is cleared, so leaving a type and coming back shows
    // its stored value again, not earlier input.
    text_field_->SetEditText("");
    key_field_->SetEditText("");
    captured_key_ = 0;
    program_path_.clear();
    for (CCheckButton* box : modifiers_) box->SetCheck(0);

    // The list must be filled before PrefillFromStored selects in it, and the preview comes last
    // so it reads the prefilled key and modifiers.
    FillValueList(type);
    PrefillFromStored(type);
    UpdatePreview();
}

void CustomKeyDlg::FillValueList(int type) {
    values_->DelAllItems();
    const TextSource& texts = services_.texts;
    const int language = ProcessState::Instance().LanguageId();
    switch (type) {
        case kAssignmentMacro:
            for (const MacroRecord& macro : services_.database.GetMacros()) {
                values_->AddItem(DisplayMacroName(macro.name, language, texts(kMacroNameText)), macro.macro_id);
            }
            break;
        case kAssignmentMouseButton:
            for (const ValueText& button : kMouseButtonTexts) values_->AddItem(texts(button.text), button.value);
            break;
        case kAssignmentBuiltinFunction:
            for (const ValueText& function : kBuiltinFunctionTexts) values_->AddItem(texts(function.text), function.value);
            break;
        case kAssignmentSwitchProfile:
            for (const ProfileRecord& profile : services_.database.GetProfiles()) {
                values_->AddItem(DisplayProfileName(profile.name, language, texts(kProfileText)), profile.id);
            }
            break;
        // Types without a list leave it empty and its selection untouched.
        default:
            return;
    }
    // An empty list has no selection (-1), which CollectFromList reports as a missing choice.
    values_->SetCurSel(values_->GetItemCount() > 0 ? 0 : -1);
}

void CustomKeyDlg::PrefillFromStored(int type) {
    // Only the stored type is prefilled; any other type starts empty.
    if (stored_.macro_type != type) return;
    switch (type) {
        case kAssignmentKey:
            // A stored usage with no matching virtual key leaves the field empty, and OK then asks
            // for a key.
            captured_key_ = VirtualKeyOfUsage(stored_.macro_value);
            if (captured_key_ != 0) key_field_->SetEditText(AssignmentKeyName(captured_key_).c_str());
            // Each box is checked from its own modifier bit of the stored second value.
            for (std::size_t i = 0; i < modifiers_.size(); ++i) {
                modifiers_[i]->SetCheck((stored_.macro_value2 & kModifierBoxes[i].second) ? 1 : 0);
            }
            break;
        case kAssignmentMacro:
        case kAssignmentMouseButton:
        case kAssignmentBuiltinFunction:
            values_->SelectData(stored_.macro_value);
            break;
        case kAssignmentLaunchProgram:
            if (stored_other_) {
                program_path_ = stored_other_->param;
                text_field_->SetEditText(stored_other_->description.c_str());
            }
            break;
        case kAssignmentOpenWebPage:
        case kAssignmentPasteText:
            if (stored_other_) text_field_->SetEditText(stored_other_->description.c_str());
            break;
        case kAssignmentSwitchProfile:
            // The profile's id is kept as text in the extra data; text that is not a number
            // becomes 0.
            if (stored_other_) values_->SelectData(std::atoi(stored_other_->param.c_str()));
            break;
        default:
            break;
    }
}

int CustomKeyDlg::ModifierBits() const {
    int bits = 0;
    for (std::size_t i = 0; i < modifiers_.size(); ++i) {
        if (modifiers_[i]->GetCheck()) bits |= kModifierBoxes[i].second;
    }
    return bits;
}

// What the assignment will read: the combination as it stands, or the program's full path.
void CustomKeyDlg::UpdatePreview() {
    std::string text;
    if (type_ == kAssignmentKey) {
        // With no key yet, the preview holds just the key name, which is empty, so nothing shows
        // even when modifiers are ticked.
        text = CombinationDescription(ModifierBits(), captured_key_ ? AssignmentKeyName(captured_key_) : std::string());
    } else if (type_ == kAssignmentLaunchProgram) {
        text = program_path_;
    }
    preview_->SetTitle(text.c_str());
}

// ---- input ----

LRESULT CustomKeyDlg::OnMessage(UINT id, UINT code, WPARAM, LPARAM) {
    switch (id) {
        case kTypeListId:
            // Choosing the type already shown does nothing, so a re-click does not wipe the form.
            if (code == QN_CLICKED && types_->GetCurData() != type_) ShowType(int(types_->GetCurData()));
            return 1;
        case kKeyFieldId:
            // Key capture lasts only while the key field is being edited.
            if (code == QN_EDITBEGIN) capturing_ = true;
            if (code == QN_EDITEND) capturing_ = false;
            return 1;
        case kShiftId:
        case kCtrlId:
        case kWinId:
        case kAltId:
            if (code == QN_CLICKED) UpdatePreview();
            return 1;
        case kBrowseId:
            if (code == QN_CLICKED) BrowseProgram();
            return 1;
        case kOkId:
            if (code == QN_CLICKED) OnOk();
            return 1;
        case kCancelId:
            if (code == QN_CLICKED) DoCancel();
            return 1;
        default:
            return 0;
    }
}

LRESULT CustomKeyDlg::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // While the key field is active every key is captured, Alt and the keys the window would use
    // itself included; none reaches the field's editor.
    if (capturing_ && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)) {
        CaptureKey(int(wparam));
        // Returned without passing the message on, so the dialog's own key handling never sees it.
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

void CustomKeyDlg::CaptureKey(int virtual_key) {
    // The window reports Shift, Ctrl and Alt without their side; the left-hand keys stand for them.
    const int key = LeftHandModifier(virtual_key);
    const std::string name = AssignmentKeyName(key);
    // Keys with no usage or no name are ignored, and the field keeps the key captured before.
    if (VirtualKeyToUsage(key) == 0 || name.empty()) return;
    captured_key_ = key;
    key_field_->SetEditText(name.c_str());
    UpdatePreview();
}

void CustomKeyDlg::BrowseProgram() {
    const TextSource& texts = services_.texts;
    FileDialogRequest request;
    request.title = texts(kChooseProgramText);
    request.filter = {texts(kProgramFilterText) + " (*)", "*"};
    request.parentWindow = GetSafeHwnd();
    const std::optional<std::string> path = services_.files.Choose(request);
    std::error_code error;
    // A cancelled choice or a path that is not a regular file keeps the previous program; the
    // error-code form does not throw.
    if (!path || !std::filesystem::is_regular_file(*path, error)) return;
    program_path_ = *path;
    text_field_->SetEditText(std::filesystem::path(*path).filename().string().c_str());
    UpdatePreview();
}

// ---- OK ----

void CustomKeyDlg::OnOk() {
    // The form is checked first, so its own messages come before the limit message.
    std::optional<Assignment> assignment = Collect();
    if (!assignment) return;
    // Counted over the profile's layer-0 assignments for this key and type; when reached, nothing
    // is stored.
    if (AssignmentLimitReached(services_.database.GetKeyAssignments(key_.profile, 0), key_.key_code, type_)) {
        Tell(kLimitText);
        return;
    }
    // On a failed store the dialog stays open with the user's input.
    if (Store(std::move(*assignment))) DoOK();
}

std::optional<CustomKeyDlg::Assignment> CustomKeyDlg::Collect() {
    if (type_ == kAssignmentKey) return CollectCombination();
    if (UsesValueList(type_)) return CollectFromList();
    if (UsesTextField(type_)) return CollectText();
    return std::nullopt;
}

std::optional<CustomKeyDlg::Assignment> CustomKeyDlg::CollectCombination() {
    // Modifiers without a key would make a key that does nothing.
    const int usage = captured_key_ ? VirtualKeyToUsage(captured_key_) : 0;
    if (usage == 0) {
        Tell(kNoKeyText);
        return std::nullopt;
    }
    const int modifiers = ModifierBits();
    // The description is the same combination text the preview showed.
    return Assignment{usage, modifiers, CombinationDescription(modifiers, AssignmentKeyName(captured_key_)), std::nullopt};
}

std::optional<CustomKeyDlg::Assignment> CustomKeyDlg::CollectFromList() {
    const int index = values_->GetCurSel();
    if (index < 0) {
        // Only the macro list can be empty: every other list has fixed entries or at least one profile.
        Tell(kNoMacrosText);
        return std::nullopt;
    }
    const int value = int(values_->GetItemData(index));
    // The entry's display text becomes the assignment's description.
    const std::string text = values_->GetItems()[index].text;
    // A macro with no recorded key events is refused, since the key would do nothing.
    if (type_ == kAssignmentMacro && services_.database.CountMacroKeyEvents(value) == 0) {
        ShowUIMessage(services_.texts(kNoRecordsText), this, services_.texts(kMacroText), kMessageBoxOneButton,
                      services_.texts);
        return std::nullopt;
    }
    if (type_ == kAssignmentSwitchProfile) {
        // The value is 0 for now; Store replaces it with the id of the extra data, which holds the
        // profile's id as text, such as "3" for profile 3.
        return Assignment{0, 0, text, OtherDataRecord{text, std::to_string(value), type_}};
    }
    return Assignment{value, 0, text, std::nullopt};
}

std::optional<CustomKeyDlg::Assignment> CustomKeyDlg::CollectText() {
    if (type_ == kAssignmentLaunchProgram) {
        if (program_path_.empty()) {
            Tell(kNoProgramText);
            return std::nullopt;
        }
        std::error_code error;
        // Checked again at OK, since the file may have gone since it was chosen.
        if (!std::filesystem::is_regular_file(program_path_, error)) {
            Tell(kProgramMissingText);
            return std::nullopt;
        }
        // The field holds only the file's name, which becomes the description, while the full path
        // is kept as the parameter.
        const std::string name = text_field_->GetEditText();
        return Assignment{0, 0, name, OtherDataRecord{name, program_path_, type_}};
    }
    std::string text = text_field_->GetEditText();
    if (type_ == kAssignmentOpenWebPage) {
        const auto first = text.find_first_not_of(" \t");
        const auto last = text.find_last_not_of(" \t");
        // Only web addresses lose surrounding spaces and tabs: "  ab \t" gives first 2 and last 3,
        // so substr(2, 2) is "ab".
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }
    // Pasted text is kept as typed, so only an empty field is refused; text of blanks alone is
    // accepted.
    if (text.empty()) {
        Tell(type_ == kAssignmentOpenWebPage ? kNoAddressText : kNoPasteText);
        return std::nullopt;
    }
    return Assignment{0, 0, text, OtherDataRecord{text, std::string(), type_}};
}

bool CustomKeyDlg::Store(Assignment assignment) {
    KeyboardDB& database = services_.database;
    if (assignment.other) {
        const OtherDataRecord& other = *assignment.other;
        // The new extra data row's id, which must be positive, becomes the key's value, so it is
        // written before the key's row.
        assignment.value = database.AddOtherData(other.description, other.param, other.type);
        if (assignment.value <= 0) {
            Tell(kNotStoredText);
            return false;
        }
    }
    // Built from the key passed in, whose layer the constructor set to 0.
    KeyAssignmentRecord row = key_;
    row.macro_type = type_;
    row.macro_value = assignment.value;
    row.macro_value2 = assignment.modifiers;
    row.macro_desc = assignment.description;
    // A result of zero or less counts as a failure.
    if (database.SetKeyAssignment(row) <= 0) {
        Tell(kNotStoredText);
        return false;
    }
    return true;
}

void CustomKeyDlg::Tell(int text) {
    // The message's caption names the current type, or stays empty for a type without a text.
    const std::optional<int> caption = AssignmentTypeText(type_);
    ShowUIMessage(services_.texts(text), this, caption ? services_.texts(*caption) : std::string(), kMessageBoxOneButton,
                  services_.texts);
}

}  // namespace tastrel
