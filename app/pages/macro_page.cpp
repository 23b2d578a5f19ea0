/*
 * The page joins five parts: the list reports which macro is selected, the page hands that id to
 * the record editor and the settings panel, and a store or delete in the list, editor or settings
 * makes it reload the macro engine's trigger table for the active profile and key layer. Build
 * must run before Place, which does nothing until the panel is known. A recording is stopped when
 * the page or the window is hidden, when the program exits, and with Ending::Drop when another
 * layout is loaded. Window messages go to the recording, then the list, then the inserter, and the
 * first part that claims one ends the search.
 */
#include "app/pages/macro_page.h"

#include "app/pages/macro_page_layout.h"
#include "app/pages/styled_controls.h"
#include "app/window/program_engines.h"
#include "quorviui/controls/mpanel.h"

namespace tastrel {
namespace {

constexpr quorvi::ColorRef kPageBackColour{0x140E0A};
constexpr int kPageBackTransparency = 40;

}  // namespace

// Members are built in their declaration order (list, editor, settings, recording, inserter), so
// editor_ and settings_ exist before recording_ and inserter_ take references to them.
MacroPage::MacroPage(PageHost& host)
    : BasicPage(host, kMacroPageId, kNavMacros),
      list_(host, texts_, [this](int macro_id) { OnMacroSelected(macro_id); }, [this] { ReloadTriggerTable(); }),
      editor_(host, texts_, [this] { ReloadTriggerTable(); }),
      settings_(host, texts_, [this] { ReloadTriggerTable(); }),
      recording_(host, texts_, editor_, settings_, [this](bool recording) { OnRecordingChanged(recording); }),
      inserter_(host, texts_, editor_) {}

void MacroPage::Build(quorvi::MTabLayout& panel) {
    panel_ = &panel;
    AddCard(panel, kMacroPageBackId, kPageBackColour, kPageBackTransparency);
    list_.Build(panel);
    editor_.Build(panel);
    recording_.Build(panel);
    settings_.Build(panel);
    inserter_.Build(panel);
    // No macro has been loaded yet, so editor_.MacroId() is 0 and every control that needs a macro
    // starts off.
    UpdateAvailability();
}

void MacroPage::Place(quorvi::CRect panel) {
    // A Place that comes before Build has no controls to move.
    if (!panel_) return;
    for (const ControlPlace& place : MacroPageLayout(panel)) {
        // Ids that the layout names but the panel does not hold are skipped.
        if (quorvi::MControl* control = panel_->GetControl(place.id)) control->SetRect(place.rect);
    }
}

void MacroPage::AddRoutes(ControlDispatchTable& table) {
    list_.AddRoutes(table);
    editor_.AddRoutes(table);
    recording_.AddRoutes(table);
    settings_.AddRoutes(table);
    inserter_.AddRoutes(table);
}

void MacroPage::OnShown() {
    // Shown again, the page reads its data anew.
    list_.Reload();
}

void MacroPage::OnHidden() { recording_.Stop(); }

void MacroPage::OnWindowShown(bool shown) {
    if (!shown) recording_.Stop();
}

void MacroPage::OnLayoutLoaded(const LayoutState&) {
    // Another model's database is open now: the macro being recorded belonged to the one before.
    recording_.Stop(MacroRecording::Ending::Drop);
    list_.Reload();
}

void MacroPage::OnExit() { recording_.Stop(); }

bool MacroPage::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) {
    // The || stops at the first part that claims the message, so later parts never see it.
    return recording_.OnWindowMessage(msg, wparam, lparam) || list_.OnWindowMessage(msg, wparam, lparam) ||
           inserter_.OnWindowMessage(msg, wparam, lparam);
}

void MacroPage::OnMacroSelected(int macro_id) {
    editor_.Load(macro_id);
    settings_.Load(macro_id);
    UpdateAvailability();
}

void MacroPage::OnRecordingChanged(bool) { UpdateAvailability(); }

void MacroPage::UpdateAvailability() {
    const bool recording = recording_.IsRecording();
    // The editor's id is the page's record of which macro is shown, because OnMacroSelected loads
    // it first.
    const bool has_macro = editor_.MacroId() > 0;
    list_.SetEnabled(!recording);
    settings_.SetEnabled(!recording && has_macro);
    editor_.SetEditable(!recording && has_macro);
    inserter_.SetEnabled(!recording && has_macro);
    recording_.SetStartEnabled(has_macro);
}

void MacroPage::ReloadTriggerTable() {
    const WindowState& state = host_.State();
    host_.Engines().Macros().LoadTriggerTable(state.active_profile, state.key_layer);
}

}  // namespace tastrel
