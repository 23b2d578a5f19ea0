#pragma once
// How the selected macro plays: its repeat count and its delay mode with the fixed delay. What the fields
// show is stored as soon as the user is done with a field or picks another delay mode, held to what
// playback allows (1 to 99 repeats, pauses up to the recording cap); a field whose text was out of range
// shows the value stored. Recording reads the delay mode from here too.

#include <functional>
#include <utility>

#include "app/keys/macro_limits.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class CRadioButton;
class MControl;
class MEdit;
}  // namespace quorvi

namespace tastrel {

struct RecordingDelay {
    MacroDelayMode mode = MacroDelayMode::Recorded;
    int fixed_delay_ms = kDefaultFixedDelayMs;
};

class MacroSettingsPanel {
public:
    // `on_stored` runs after the settings were stored.
    MacroSettingsPanel(PageHost& host, PageTexts& texts, std::function<void()> on_stored)
        : host_(host), texts_(texts), on_stored_(std::move(on_stored)) {}

    void Build(quorvi::MControl& panel);
    void AddRoutes(ControlDispatchTable& table);

    // Shows the macro's stored settings; for 0 (no macro) the defaults, which are not stored.
    void Load(int macro_id);
    // Takes the fields as they are now and stores them for the macro shown.
    void Apply();
    // The delay mode and fixed delay the fields show.
    RecordingDelay Delay() const;
    void SetEnabled(bool enabled);

private:
    void ChooseDelayMode(MacroDelayMode mode);
    void ShowEnabled();
    MacroDelayMode ShownMode() const;
    // The field's number held to [low, high], written back when it showed something else.
    int TakeNumber(quorvi::MEdit& field, int low, int high, int fallback);

    PageHost& host_;
    PageTexts& texts_;
    std::function<void()> on_stored_;
    quorvi::MEdit* play_count_ = nullptr;
    quorvi::MEdit* fixed_delay_ = nullptr;
    quorvi::CRadioButton* modes_[3] = {};
    quorvi::MControl* title_ = nullptr;
    int macro_id_ = 0;
    bool enabled_ = true;
};

}  // namespace tastrel
