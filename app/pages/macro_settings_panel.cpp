/*
 * Keeps the selected macro's playback controls in step with the database. Load fills the fields
 * and the delay mode radios from the stored record; the routes call Apply whenever a field's edit
 * ends or a mode radio is clicked, and Apply clamps the fields, writes the clamped values back
 * into them and stores the record. The checked radio is the only place the delay mode is held;
 * ShownMode reads it back for Apply and for Delay, which recording uses. Until Build the control
 * pointers are null, and Load, Apply and ShowEnabled leave the controls alone.
 */
#include "app/pages/macro_settings_panel.h"

#include <algorithm>
#include <optional>

#include "app/pages/macro_page_layout.h"
#include "app/pages/macro_page_texts.h"
#include "app/pages/page_routes.h"
#include "app/pages/styled_controls.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

constexpr int kPlayCountText = 316;
constexpr const char* kDelayGroup = "DELAY_TIME";
// Enough digits to type an out-of-range count or delay, which is then held to its range.
constexpr std::size_t kPlayCountDigits = 3;
constexpr std::size_t kDelayDigits = 5;

// The radio buttons of the delay modes, in the modes' order (recorded, none, fixed).
struct ModeRadio {
    quorvi::UINT id;
    int text;
    MacroDelayMode mode;
};
// ModeIndex gives each mode its slot in modes_ by its distance from Recorded, so the three entries
// land in slots 0, 1 and 2.
constexpr ModeRadio kModeRadios[] = {
    {kRecordedDelaysId, 317, MacroDelayMode::Recorded},
    {kNoDelaysId, 318, MacroDelayMode::None},
    {kFixedDelayRadioId, 319, MacroDelayMode::Fixed},
};

int ModeIndex(MacroDelayMode mode) { return int(mode) - int(MacroDelayMode::Recorded); }

}  // namespace

void MacroSettingsPanel::Build(quorvi::MControl& panel) {
    title_ = AddLabel(panel, kPlayCountTitleId, texts_, kPlayCountText);
    play_count_ = AddNumberField(panel, kPlayCountId, kPlayCountDigits);
    for (const ModeRadio& radio : kModeRadios) {
        modes_[ModeIndex(radio.mode)] = AddRadio(panel, radio.id, kDelayGroup, texts_, radio.text);
    }
    fixed_delay_ = AddNumberField(panel, kFixedDelayId, kDelayDigits);
    // The defaults show until a macro is loaded; id 0 reads nothing from the database.
    Load(0);
}

void MacroSettingsPanel::AddRoutes(ControlDispatchTable& table) {
    table.Add(kPlayCountId, quorvi::QN_EDITEND, Handle([this] { Apply(); }));
    for (const ModeRadio& radio : kModeRadios) {
        table.Add(radio.id, quorvi::QN_CLICKED, Handle([this, mode = radio.mode] {
                      ChooseDelayMode(mode);
                      Apply();
                  }));
    }
    table.Add(kFixedDelayId, quorvi::QN_EDITEND, Handle([this] { Apply(); }));
}

void MacroSettingsPanel::Load(int macro_id) {
    macro_id_ = macro_id;
    // Starts from the defaults (the least play count, recorded delays, the default fixed delay);
    // only a macro id above 0 is read over them.
    MacroRecord macro{0, {}, 0, kMinMacroPlayTimes, int(MacroDelayMode::Recorded), kDefaultFixedDelayMs};
    if (macro_id > 0) host_.Database().GetMacro(macro_id, macro);
    if (!play_count_) return;
    // Stored values are clamped for display too, so a record outside the limits still shows in
    // range.
    play_count_->SetEditText(std::to_string(ClampMacroPlayTimes(macro.play_times)).c_str());
    fixed_delay_->SetEditText(std::to_string(ClampMacroDelay(macro.delay_time)).c_str());
    // A stored delay type outside Recorded..Fixed shows as Recorded.
    const bool known = macro.delay_type >= int(MacroDelayMode::Recorded) && macro.delay_type <= int(MacroDelayMode::Fixed);
    ChooseDelayMode(known ? MacroDelayMode(macro.delay_type) : MacroDelayMode::Recorded);
}

void MacroSettingsPanel::Apply() {
    if (!play_count_) return;
    MacroRecord macro;
    macro.macro_id = macro_id_;
    // Each TakeNumber also rewrites its field: a typed play count above kMaxMacroPlayTimes is held
    // to it and that number replaces the text, and a field that gives no number gets the fallback.
    macro.play_times = TakeNumber(*play_count_, kMinMacroPlayTimes, kMaxMacroPlayTimes, kMinMacroPlayTimes);
    macro.delay_type = int(ShownMode());
    macro.delay_time = TakeNumber(*fixed_delay_, 0, kMaxMacroDelayMs, kDefaultFixedDelayMs);
    // With no macro shown the fields are still corrected, but nothing is stored and on_stored_
    // does not run.
    if (macro_id_ <= 0) return;
    if (!host_.Database().UpdateMacroPlayback(macro)) {
        host_.ShowMessage(kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
        // After a failed store the fields go back to what the database holds for the macro.
        Load(macro_id_);
        return;
    }
    if (on_stored_) on_stored_();
}

RecordingDelay MacroSettingsPanel::Delay() const {
    RecordingDelay delay{ShownMode(), kDefaultFixedDelayMs};
    // Reads the field without rewriting it; a field that gives no number yields the default, and
    // either is clamped like a stored delay.
    if (fixed_delay_) delay.fixed_delay_ms = ClampMacroDelay(FieldNumber(*fixed_delay_).value_or(kDefaultFixedDelayMs));
    return delay;
}

void MacroSettingsPanel::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ShowEnabled();
}

void MacroSettingsPanel::ChooseDelayMode(MacroDelayMode mode) {
    if (quorvi::CRadioButton* radio = modes_[ModeIndex(mode)]) CheckRadio(*radio);
    ShowEnabled();
}

void MacroSettingsPanel::ShowEnabled() {
    if (!play_count_) return;
    const quorvi::BOOL enabled = enabled_ ? 1 : 0;
    title_->SetEnabled(enabled);
    play_count_->SetEnabled(enabled);
    for (quorvi::CRadioButton* radio : modes_) radio->SetEnabled(enabled);
    // The fixed delay counts in the fixed mode only.
    fixed_delay_->SetEnabled(enabled_ && ShownMode() == MacroDelayMode::Fixed ? 1 : 0);
}

MacroDelayMode MacroSettingsPanel::ShownMode() const {
    for (const ModeRadio& radio : kModeRadios) {
        // The first checked radio in kModeRadios order wins; with none checked, or before Build,
        // the mode is Recorded.
        if (const quorvi::CRadioButton* button = modes_[ModeIndex(radio.mode)]; button && button->GetCheck()) {
            return radio.mode;
        }
    }
    return MacroDelayMode::Recorded;
}

int MacroSettingsPanel::TakeNumber(quorvi::MEdit& field, int low, int high, int fallback) {
    const std::optional<int> typed = FieldNumber(field);
    const int value = std::clamp(typed.value_or(fallback), low, high);
    // An empty optional also compares unequal, so a field that gave no number gets the fallback
    // written in; with low 1 and a typed 0, the field shows 1.
    if (typed != value) field.SetEditText(std::to_string(value).c_str());
    return value;
}

}  // namespace tastrel
