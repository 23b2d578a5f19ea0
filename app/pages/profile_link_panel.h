#pragma once
// The part of the profile list that links profiles to applications: under "Link to application..." in
// the list's menu, the applications that have windows now (with their icons) and "Pick a window" (the
// next window clicked); for a linked profile, its links to remove; and a line below the list naming
// the applications the profile in use follows, or asking for the click while a pick runs.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/page_host.h"
#include "app/platform/window_application.h"
#include "app/window/window_messages.h"

namespace quorvi {
class MenuWnd;
class MControl;
class MText;
}  // namespace quorvi

namespace tastrel {

class X11WindowPick;

class ProfileLinkPanel {
public:
    static constexpr quorvi::UINT kLinkLineId = 256;
    // Commands of the profile list's menu (message kMsgProfileListMenu): the pick, an offered
    // application by its place in the offer, a link of the profile by its place among them.
    static constexpr int kMenuPickWindow = 610;
    static constexpr int kMenuLinkFirst = 620;
    static constexpr int kMenuUnlinkFirst = 640;
    // Entries of the menu that only say something (the heading, the empty offer) and hold sub-menus.
    static constexpr int kMenuLinkHeading = 611;
    static constexpr int kMenuNoApplication = 612;
    static constexpr int kMenuLinkSubMenu = 613;
    static constexpr int kMenuUnlinkSubMenu = 614;
    // More applications than a menu shows well are left out of the offer; "Pick a window" reaches them.
    static constexpr int kMostOffered = 16;
    static constexpr int kIconSide = 16;
    // The pick's outcome reaches the window as this page message.
    static constexpr quorvi::UINT kMsgPickDone = kMsgPageBase + 0x100 * kNavKeyAssignment + 1;

    explicit ProfileLinkPanel(PageHost& host);
    ~ProfileLinkPanel();
    ProfileLinkPanel(const ProfileLinkPanel&) = delete;
    ProfileLinkPanel& operator=(const ProfileLinkPanel&) = delete;

    void Build(quorvi::MControl& panel);
    void Place(quorvi::CRect line);

    // Adds the link entries for the profile to the list's menu.
    void AddMenuEntries(quorvi::MenuWnd& menu, int profile_id);
    // A command of the list's menu or the pick's message; false when it is neither.
    bool OnMenuCommand(int command);
    bool OnWindowMessage(quorvi::UINT msg);
    // The line names the links of this profile (the one in use).
    void Show(int profile_id);

private:
    void Link(int profile_id, const std::string& name);
    void StartPick();
    void OnPickDone();

    PageHost& host_;
    quorvi::MText* line_ = nullptr;
    int shown_profile_ = 0;
    // What the menu offered, for the profile it was opened on.
    int menu_profile_ = 0;
    std::vector<std::string> offered_;
    std::vector<std::string> linked_;
    // The pick in progress, the profile it links, and its outcome handed over from its thread.
    std::unique_ptr<X11WindowPick> pick_;
    int pick_profile_ = 0;
    std::mutex picked_mutex_;
    std::optional<std::optional<WindowApplication>> picked_;
};

}  // namespace tastrel
