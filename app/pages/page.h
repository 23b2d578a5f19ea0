#pragma once
// One page of the main window. The window builds each page into its own tab panel, lets it add the rows
// of its controls to the control dispatcher, and tells it what happens around it; the page reaches the
// window only through its PageHost. Every hook runs on the UI thread.

#include "app/window/control_dispatch.h"
#include "app/window/live_colour_relay.h"
#include "quorviui/base/geometry.h"

namespace quorvi {
class MTabLayout;
}

namespace tastrel {

struct LayoutState;
struct PresenceSnapshot;

class Page {
public:
    virtual ~Page() = default;

    // The id of the tab panel the page fills (51 key assignment, 52 lighting, 53 macros, 54 settings).
    virtual quorvi::UINT PanelId() const = 0;
    // The navigation item that shows the page, by index.
    virtual int NavigationIndex() const = 0;

    // Creates the page's controls inside its panel; once, while the window builds its frame.
    virtual void Build(quorvi::MTabLayout& panel) = 0;
    // Places the controls for the panel's rectangle (window coordinates); after Build and on every resize.
    virtual void Place(quorvi::CRect panel) = 0;
    // Adds the dispatcher rows of the page's controls; once, before the window is created.
    virtual void AddRoutes(ControlDispatchTable& table) = 0;

    // The user came to the page, or left it for another one.
    virtual void OnShown() {}
    virtual void OnHidden() {}
    // The main window was shown or hidden (to the tray or minimised away).
    virtual void OnWindowShown(bool shown) { (void)shown; }
    // A model's layout was loaded: its keys, light modes and pages.
    virtual void OnLayoutLoaded(const LayoutState& layout) { (void)layout; }
    // The keyboard came, went, or changed its connection mode.
    virtual void OnPresenceChanged(const PresenceSnapshot& presence) { (void)presence; }
    // Another language was chosen: every text the page shows is set again.
    virtual void OnLanguageChanged() {}
    // A profile's data was sent to the keyboard (job 5): what the page shows of it is read again.
    virtual void OnProfileApplied() {}
    // The newest colours of the live lighting (music or screen), for the page whose view shows them.
    virtual void OnLiveColours(const LiveColourFrame& frame) { (void)frame; }
    // Makes the profile the one in use as a choice in the profile list does (the application in front
    // asks for it). True when this page holds the list and the profile exists.
    virtual bool SwitchProfile(int profile_id) {
        (void)profile_id;
        return false;
    }
    // The program is about to end: anything the page holds of the desktop (a keyboard grab) goes back.
    virtual void OnExit() {}
    // Window messages meant for a page (menus, key events of a grab). True when this page took it.
    virtual bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) {
        (void)msg;
        (void)wparam;
        (void)lparam;
        return false;
    }
};

}  // namespace tastrel
