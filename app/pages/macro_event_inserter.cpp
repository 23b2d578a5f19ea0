/*
 * Inserts one event at a time into the macro through MacroRecordEditor. A radio group picks the
 * kind: a key, a mouse button or a pause. Only the chosen kind's field is visible. While the key
 * field is being edited, from QN_EDITBEGIN to QN_EDITEND, the window's key-down messages go to
 * SingleKeyCapture, and the key name it returns fills the field. The insert button reads the place
 * box's data (After or Before) and hands the editor either a press-and-release pair or a pause.
 * Build must run first; the other methods skip or return early while the controls are missing.
 */
#include "app/pages/macro_event_inserter.h"

#include <optional>
#include <string>
#include <vector>

#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"
#include "app/keys/key_names.h"
#include "app/keys/macro_limits.h"
#include "app/pages/macro_page_layout.h"
#include "app/pages/macro_record_editor.h"
#include "app/pages/page_routes.h"
#include "app/pages/styled_controls.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using quorvi::RecordItem;

constexpr int kInsertTitleText = 301;
constexpr int kAfterText = 302;
constexpr int kBeforeText = 303;
constexpr int kInsertText = 310;
constexpr int kPressAKeyTip = 910;
constexpr const char* kEventGroup = "MACRO_EVENT";
constexpr std::size_t kPauseDigits = 5;

struct KindRadio {
    quorvi::UINT id;
    int text;
};
// The order must match EventKind: AddRoutes and ChosenKind turn the array index i straight into
// EventKind(i), and Build stores radio i in kinds_[i].
constexpr KindRadio kKindRadios[] = {{kInsertKeyRadioId, 304}, {kInsertMouseRadioId, 305}, {kInsertPauseRadioId, 306}};

// The mouse buttons of the mouse box, with the virtual key a record of each carries.
struct MouseButtonItem {
    int text;
    int virtual_key;
};
// Combo item i is kMouseButtons[i]. InsertChosenEvent and the text callback index this array with
// the combo's row, so both must keep the same order.
constexpr MouseButtonItem kMouseButtons[] = {
    {307, kVkLeftButton}, {308, kVkRightButton}, {309, kVkMiddleButton}};

// A key-down record followed by a key-up record with the same name and virtual key.
std::vector<RecordItem> PressAndRelease(const std::string& name, int virtual_key) {
    return {{name, kRecordKeyDown, virtual_key, 0}, {name, kRecordKeyUp, virtual_key, 0}};
}

}  // namespace

void MacroEventInserter::Build(quorvi::MControl& panel) {
    title_ = AddTitle(panel, kInsertTitleId, texts_, kInsertTitleText);
    place_ = AddComboBox(panel, kInsertPlaceId);
    // The item data is the InsertPlace value, which InsertChosenEvent reads back with GetCurData.
    // The item texts stay empty until the Custom callback below fills them.
    place_->AddItem(std::string(), quorvi::LONG(InsertPlace::After));
    place_->AddItem(std::string(), quorvi::LONG(InsertPlace::Before));
    place_->SetCurSel(0);
    for (int i = 0; i < 3; ++i) kinds_[i] = AddRadio(panel, kKindRadios[i].id, kEventGroup, texts_, kKindRadios[i].text);
    key_field_ = AddTextField(panel, kInsertKeyFieldId);
    // Keys pressed in the field are captured, not typed.
    key_field_->EnableCharMessage(0);
    texts_.Custom([this](const TextSource& texts) { key_field_->SetTipInfo(texts(kPressAKeyTip).c_str()); });
    mouse_buttons_ = AddComboBox(panel, kInsertMouseComboId);
    for (const MouseButtonItem& button : kMouseButtons) mouse_buttons_->AddItem(std::string(), button.virtual_key);
    mouse_buttons_->SetCurSel(0);
    pause_field_ = AddNumberField(panel, kInsertPauseFieldId, kPauseDigits);
    insert_ = AddTextButton(panel, kInsertButtonId, texts_, kInsertText);
    texts_.Custom([this](const TextSource& texts) {
        place_->SetItemText(0, texts(kAfterText));
        place_->SetItemText(1, texts(kBeforeText));
        for (int i = 0; i < int(std::size(kMouseButtons)); ++i) mouse_buttons_->SetItemText(i, texts(kMouseButtons[i].text));
    });
    // Runs last because ChooseKind shows, hides and resets all three fields but only checks that
    // key_field_ exists.
    ChooseKind(EventKind::Key);
}

void MacroEventInserter::AddRoutes(ControlDispatchTable& table) {
    for (int i = 0; i < 3; ++i) {
        table.Add(kKindRadios[i].id, quorvi::QN_CLICKED, Handle([this, i] { ChooseKind(EventKind(i)); }));
    }
    // Notices of every code go to OnKeyField, which acts only on edit begin and edit end.
    table.Add(kInsertKeyFieldId, std::nullopt, HandleNotice([this](const ControlNotice& notice) { OnKeyField(notice.code); }));
    table.Add(kInsertButtonId, quorvi::QN_CLICKED, Handle([this] { InsertChosenEvent(); }));
}

void MacroEventInserter::SetEnabled(bool enabled) {
    const quorvi::BOOL on = enabled ? 1 : 0;
    for (quorvi::MControl* control : {static_cast<quorvi::MControl*>(place_), static_cast<quorvi::MControl*>(key_field_),
                                      static_cast<quorvi::MControl*>(mouse_buttons_),
                                      static_cast<quorvi::MControl*>(pause_field_), insert_, title_}) {
        // Controls not yet built are skipped, so this may be called before Build.
        if (control) control->SetEnabled(on);
    }
    for (quorvi::CRadioButton* radio : kinds_) {
        if (radio) radio->SetEnabled(on);
    }
    // Stopping the capture keeps OnWindowMessage from swallowing key presses while the inserter is
    // disabled.
    if (!enabled) capture_.Stop();
}

bool MacroEventInserter::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM) {
    // WM_SYSKEYDOWN is included so that keys pressed with Alt are captured too.
    if ((msg != quorvi::WM_KEYDOWN && msg != quorvi::WM_SYSKEYDOWN) || !capture_.IsActive()) return false;
    // The message counts as handled even when OnKeyEvent gives no name, so no key reaches the
    // window while capturing.
    if (const std::optional<std::string> name = capture_.OnKeyEvent(int(wparam))) key_field_->SetEditText(name->c_str());
    return true;
}

void MacroEventInserter::ChooseKind(EventKind kind) {
    if (!key_field_) return;
    CheckRadio(*kinds_[int(kind)]);
    // Only the field of the chosen kind shows, fresh.
    key_field_->SetVisible(kind == EventKind::Key ? 1 : 0);
    mouse_buttons_->SetVisible(kind == EventKind::MouseButton ? 1 : 0);
    pause_field_->SetVisible(kind == EventKind::Pause ? 1 : 0);
    switch (kind) {
        // Clearing the field also drops the earlier captured key, because InsertChosenEvent
        // ignores a key whose field is empty.
        case EventKind::Key: key_field_->SetEditText(""); break;
        case EventKind::MouseButton: mouse_buttons_->SetCurSel(0); break;
        case EventKind::Pause: pause_field_->SetEditText(""); break;
    }
}

void MacroEventInserter::OnKeyField(quorvi::UINT code) {
    // A fresh edit empties the field before capturing, so the field shows only the key captured in
    // this edit.
    if (code == quorvi::QN_EDITBEGIN) {
        key_field_->SetEditText("");
        capture_.Start();
    } else if (code == quorvi::QN_EDITEND) {
        capture_.Stop();
    }
}

void MacroEventInserter::InsertChosenEvent() {
    if (!place_) return;
    const auto place = InsertPlace(place_->GetCurData());
    switch (ChosenKind()) {
        case EventKind::Key: {
            // An emptied field has let go of the key it captured before.
            const int key = LeftHandModifier(capture_.CapturedKey());
            // Nothing is inserted when no key was captured or the field is empty. The records are
            // named by KeyDisplayName of the LeftHandModifier result.
            if (key != 0 && !key_field_->GetEditText().empty()) editor_.Insert(PressAndRelease(KeyDisplayName(key), key), place);
            break;
        }
        case EventKind::MouseButton: {
            const int index = mouse_buttons_->GetCurSel();
            // GetCurSel is negative when no item is chosen; that index would be out of the
            // kMouseButtons range.
            if (index < 0) break;
            editor_.Insert(PressAndRelease(host_.Text(kMouseButtons[index].text), kMouseButtons[index].virtual_key), place);
            break;
        }
        case EventKind::Pause:
            // An empty, unreadable, zero or negative pause inserts nothing.
            if (const std::optional<int> pause = FieldNumber(*pause_field_); pause && *pause > 0) {
                const int held = ClampMacroDelay(*pause);
                // When ClampMacroDelay changes the value, the field is rewritten so it shows the
                // delay actually added.
                if (held != *pause) pause_field_->SetEditText(std::to_string(held).c_str());
                editor_.AddPause(held, place);
            }
            break;
    }
}

// Returns the first checked radio. It falls back to Key when none is checked or the radios are not
// built.
MacroEventInserter::EventKind MacroEventInserter::ChosenKind() const {
    for (int i = 0; i < 3; ++i) {
        if (kinds_[i] && kinds_[i]->GetCheck()) return EventKind(i);
    }
    return EventKind::Key;
}

}  // namespace tastrel
