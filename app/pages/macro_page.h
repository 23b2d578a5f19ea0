#pragma once
// The macro page: the list of macros, recording, and editing a macro's events and playback settings.
// The list decides which macro the other parts show; a recording in progress holds the rest of the page
// still and ends whenever the page loses the user's attention.

#include "app/pages/basic_page.h"
#include "app/pages/macro_event_inserter.h"
#include "app/pages/macro_list_panel.h"
#include "app/pages/macro_record_editor.h"
#include "app/pages/macro_recording.h"
#include "app/pages/macro_settings_panel.h"
#include "app/window/frame_layout.h"

namespace tastrel {

class MacroPage final : public BasicPage {
public:
    explicit MacroPage(PageHost& host);

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;

    void OnShown() override;
    void OnHidden() override;
    void OnWindowShown(bool shown) override;
    void OnLayoutLoaded(const LayoutState& layout) override;
    void OnExit() override;
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

private:
    void OnMacroSelected(int macro_id);
    void OnRecordingChanged(bool recording);
    // What the user can do now: nothing but stop while recording; nothing on a macro without one.
    void UpdateAvailability();
    // The key monitor learns the stored macros anew.
    void ReloadTriggerTable();

    quorvi::MTabLayout* panel_ = nullptr;
    MacroListPanel list_;
    MacroRecordEditor editor_;
    MacroSettingsPanel settings_;
    MacroRecording recording_;
    MacroEventInserter inserter_;
};

}  // namespace tastrel
