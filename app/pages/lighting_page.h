#pragma once
// The lighting page: the keyboard's light modes and their parameters, per-key painting, and the music and
// screen lighting, each in a panel of its own. The page holds the keyboard view they share and decides
// which mode is shown: choosing a mode marks it active, shows its panels and sends it.

#include "app/pages/basic_page.h"
#include "app/pages/current_light.h"
#include "app/pages/key_painting_panel.h"
#include "app/pages/light_mode_list.h"
#include "app/pages/light_modes_panel.h"
#include "app/pages/music_panel.h"
#include "app/pages/screen_panel.h"
#include "app/window/frame_layout.h"

namespace quorvi {
class KeyboardCtrl;
}

namespace tastrel {

class LightingPage final : public BasicPage {
public:
    explicit LightingPage(PageHost& host);
    ~LightingPage() override;
    LightingPage(const LightingPage&) = delete;
    LightingPage& operator=(const LightingPage&) = delete;

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;

    void OnShown() override;
    void OnHidden() override;
    void OnWindowShown(bool shown) override;
    void OnLayoutLoaded(const LayoutState& layout) override;
    void OnPresenceChanged(const PresenceSnapshot& presence) override;
    void OnProfileApplied() override;
    void OnLiveColours(const LiveColourFrame& frame) override;
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

private:
    // How a shown mode reaches the keyboard.
    enum class Sending {
        WithWait,  // the user chose it and waits in the wait dialog
        Quietly,   // folded into a light update that is still waiting
        Not,       // the keyboard learns it with the next profile application
    };

    // Lists the modes again and shows the active one. A keyboard that is not offered the active mode on
    // this connection gets the default mode (or the first listed one) instead, which is sent in any case.
    void RefreshModes(Sending sending);
    // Marks the mode active and shows it with its panels; modes the keyboard runs itself are sent.
    void ShowMode(int mode, Sending sending);
    // Places the panels' groups for the groups the shown mode has.
    void Relayout();
    // The music picture and the screen are read only while the page shows their mode in a visible window.
    void UpdateLiveSources();

    CurrentLight light_;
    LightModeList list_;
    LightModesPanel modes_;
    KeyPaintingPanel painting_;
    MusicPanel music_;
    ScreenPanel screen_;
    quorvi::KeyboardCtrl* view_ = nullptr;
    quorvi::CRect panel_;
    // Where the layout puts the keyboard view (window coordinates).
    quorvi::CRect view_place_{120, 70, 1220, 450};
    int connection_mode_ = -1;
    bool page_shown_ = false;
    bool window_shown_ = false;
};

}  // namespace tastrel
