#pragma once
// The custom-key dialog: gives the key chosen on the key-assignment page another meaning of any kind
// (a key or key combination, a macro, a mouse button, a built-in function, a program to launch, a web
// page to open, a text to paste or a profile to switch to). It opens with the kind the page asked for
// and the user may pick another; for the kind the key already has, its current values are shown. OK
// stores the assignment on layer 0 of the profile, replacing the key's old one, and closes the dialog;
// what is missing or refused keeps it open with a message saying why.

#include <optional>
#include <string>
#include <vector>

#include "app/platform/file_chooser.h"
#include "app/store/keyboard_db.h"
#include "app/window/text_source.h"
#include "quorviui/core/mdialog.h"

namespace quorvi {
class CCheckButton;
class MComboBox;
class MEdit;
class MText;
class MButton;
}  // namespace quorvi

namespace tastrel {

class CustomKeyDlg final : public quorvi::MDialog {
public:
    static constexpr const char* kTitle = "CustomKeyDlg";
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 360;
    enum ControlId : quorvi::UINT {
        kCaptionId = 30,
        kKeyLabelId,
        kKeyNameId,
        kTypeLabelId,
        kTypeListId,
        kValueLabelId,
        kValueListId,
        kKeyFieldId,
        kTextFieldId,
        kBrowseId,
        kModifierLabelId,
        kShiftId,
        kCtrlId,
        kWinId,
        kAltId,
        kPreviewId,
        kOkId,
        kCancelId,
    };

    struct Services {
        KeyboardDB& database;
        FileChooser& files;
        TextSource texts;
    };

    // `key` names the key and its profile: profile, key_code, layout_value and layout_desc. `mode` is the
    // assignment type to open with.
    CustomKeyDlg(Services services, KeyAssignmentRecord key, int mode);
    ~CustomKeyDlg() override;

    // Where each control sits in the dialog's client area (the text field leaves room for the browse
    // button while a program is chosen).
    static quorvi::CRect ControlRect(quorvi::UINT id);

    // Makes the dialog's window, centred on `owner`; false when it cannot.
    bool Open(quorvi::MWindow& owner);
    // Opens the dialog and runs it modally. True when an assignment was stored.
    bool Run(quorvi::MWindow& owner);

    quorvi::BOOL OnInitDialog() override;
    void InitUI(quorvi::CRect client) override;
    void UISize(quorvi::CRect) override {}
    quorvi::LRESULT OnMessage(quorvi::UINT id, quorvi::UINT code, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;
    quorvi::LRESULT OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

    int SelectedType() const { return type_; }

private:
    // What OK stores, once the input for the type is complete.
    struct Assignment {
        int value = 0;
        int modifiers = 0;
        std::string description;
        // Types 8..11 keep their text in an extra data row.
        std::optional<OtherDataRecord> other;
    };

    void ShowType(int type);
    void FillValueList(int type);
    void PrefillFromStored(int type);
    void UpdatePreview();
    void CaptureKey(int virtual_key);
    void BrowseProgram();
    int ModifierBits() const;

    void OnOk();
    // The input for the current type, or none after telling the user what is missing.
    std::optional<Assignment> Collect();
    std::optional<Assignment> CollectCombination();
    std::optional<Assignment> CollectFromList();
    std::optional<Assignment> CollectText();
    bool Store(Assignment assignment);
    void Tell(int text);

    Services services_;
    KeyAssignmentRecord key_;
    // The key's assignment when the dialog opened (type 0 when it had none).
    KeyAssignmentRecord stored_;
    std::optional<OtherDataRecord> stored_other_;
    int type_;
    int captured_key_ = 0;
    bool capturing_ = false;
    std::string program_path_;

    quorvi::MText* caption_ = nullptr;
    quorvi::MText* value_label_ = nullptr;
    quorvi::MComboBox* types_ = nullptr;
    quorvi::MComboBox* values_ = nullptr;
    quorvi::MEdit* key_field_ = nullptr;
    quorvi::MEdit* text_field_ = nullptr;
    quorvi::MButton* browse_ = nullptr;
    quorvi::MText* modifier_label_ = nullptr;
    std::vector<quorvi::CCheckButton*> modifiers_;
    quorvi::MText* preview_ = nullptr;
};

}  // namespace tastrel
