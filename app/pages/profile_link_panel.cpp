/*
 * Offers, makes and removes links between profiles and applications, and keeps the line under the
 * profile list naming them. AddMenuEntries fills the list's menu and remembers, for the profile it
 * was opened on, the name behind each command id; OnMenuCommand later maps an id back to that
 * remembered name. A window pick runs on its own thread: its callback stores the outcome under a
 * mutex and posts kMsgPickDone, and OnWindowMessage turns that message into OnPickDone on the
 * window's thread. Each change calls Show again for the profile last shown, so the line follows
 * the database.
 */
#include "app/pages/profile_link_panel.h"

#include <unistd.h>

#include "app/core/language_text.h"
#include "app/pages/page_controls.h"
#include "app/pages/window_icon_picture.h"
#include "app/platform/utf8_text.h"
#include "app/platform/x11_running_applications.h"
#include "app/platform/x11_window_pick.h"
#include "app/store/app_links.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/popup/menu_wnd.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr int kLinkText = 1020;
constexpr int kUnlinkText = 1021;
constexpr int kOfferHeadingText = 1022;
constexpr int kPickText = 1023;
constexpr int kPickingText = 1024;
constexpr int kNoApplicationText = 1025;
constexpr int kLinkedToText = 1026;
constexpr int kNoApplicationPickedText = 1028;
constexpr int kProfileText = 65;

constexpr Argb kLineColour{0xFFB4BEC8};
constexpr int kLineTextSize = 12;
// A window title is a hint beside the name; long ones would stretch the menu across the screen.
constexpr std::size_t kMostTitleCharacters = 40;

// The title is added only when it says something beyond the name, and is cut to at most 40
// characters.
std::string OfferLabel(const WindowApplication& application) {
    std::string label = application.LinkName();
    if (!application.title.empty() && application.title != label) {
        label += "  \u2013  " + CutToCharacters(application.title, kMostTitleCharacters);
    }
    return label;
}

// For {"a", "b", "c"} this gives "a, b, c"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// A disabled entry, so it can be read but not chosen.
void AddNote(MenuWnd& menu, const std::string& text, UINT id) {
    menu.AddMenu(text, id);
    menu.SetItemEnable(id, 0);
}

}  // namespace

ProfileLinkPanel::ProfileLinkPanel(PageHost& host) : host_(host) {}

// The pick's thread hands its outcome over through members: it ends first.
ProfileLinkPanel::~ProfileLinkPanel() { pick_.reset(); }

void ProfileLinkPanel::Build(MControl& panel) {
    line_ = AddArea<MText>(panel, kLinkLineId);
    line_->SetFontWidth(kLineTextSize);
    line_->SetTextColor(kLineColour);
    line_->EnableMultiLine(1);
    line_->SetVisible(0);
}

void ProfileLinkPanel::Place(CRect line) {
    if (line_) line_->SetRect(line);
}

void ProfileLinkPanel::AddMenuEntries(MenuWnd& menu, int profile_id) {
    menu_profile_ = profile_id;
    // offered_ is rebuilt for each menu, so ids from an earlier menu map onto this one's offer.
    offered_.clear();
    const AppLinks links = ReadAppLinks(host_.Database(), profile_id);
    linked_ = links.Names();
    menu.AddSeparator();
    if (MenuWnd* offer = menu.AddSubMenu(host_.Text(kLinkText), kMenuLinkSubMenu)) {
        AddNote(*offer, host_.Text(kOfferHeadingText), kMenuLinkHeading);
        const int own_pid = getpid();
        // Each command id is kMenuLinkFirst plus the entry's place in offered_, which is how
        // OnMenuCommand finds the name again.
        for (const RunningApplication& running : ListRunningApplications(kIconSide)) {
            const WindowApplication& application = running.application;
            // The program itself, and what the profile follows already, are no offer.
            if (application.pid == own_pid || application.IsNone() || links.Contains(application.LinkName())) continue;
            // Capped at 16 offers, so ids run from 620 to 635 and stay below the unlink ids
            // starting at 640.
            if (int(offered_.size()) == kMostOffered) break;
            const UINT id = UINT(kMenuLinkFirst + int(offered_.size()));
            offer->AddMenu(OfferLabel(application), id);
            if (MenuItem* item = offer->GetItem(id)) item->SetIconImage(WindowIconPicture(running.icon, kIconSide));
            offered_.push_back(application.LinkName());
        }
        // With nothing to offer, a disabled note stands in; "Pick a window" is still added below
        // it.
        if (offered_.empty()) AddNote(*offer, host_.Text(kNoApplicationText), kMenuNoApplication);
        offer->AddSeparator();
        offer->AddMenu(host_.Text(kPickText), kMenuPickWindow);
    }
    // Without links, no unlink sub-menu is added.
    if (linked_.empty()) return;
    if (MenuWnd* unlink = menu.AddSubMenu(host_.Text(kUnlinkText), kMenuUnlinkSubMenu)) {
        for (std::size_t i = 0; i < linked_.size(); ++i) unlink->AddMenu(linked_[i], UINT(kMenuUnlinkFirst + int(i)));
    }
}

bool ProfileLinkPanel::OnMenuCommand(int command) {
    if (command == kMenuPickWindow) {
        StartPick();
        return true;
    }
    // The range is checked against the offer of the last menu built, so an id outside it falls
    // through.
    if (command >= kMenuLinkFirst && command < kMenuLinkFirst + int(offered_.size())) {
        Link(menu_profile_, offered_[std::size_t(command - kMenuLinkFirst)]);
        return true;
    }
    if (command >= kMenuUnlinkFirst && command < kMenuUnlinkFirst + int(linked_.size())) {
        // The line is redrawn for the profile in use, which may differ from the one the menu acted
        // on.
        UnlinkApplication(host_.Database(), menu_profile_, linked_[std::size_t(command - kMenuUnlinkFirst)]);
        Show(shown_profile_);
        return true;
    }
    return false;
}

bool ProfileLinkPanel::OnWindowMessage(UINT msg) {
    if (msg != kMsgPickDone) return false;
    OnPickDone();
    return true;
}

void ProfileLinkPanel::Show(int profile_id) {
    shown_profile_ = profile_id;
    if (!line_) return;
    std::string text;
    // While a pick runs, the line asks for the click instead of naming links; with neither, the
    // text stays empty and the line is hidden.
    if (pick_) {
        text = host_.Text(kPickingText);
    } else if (const AppLinks links = ReadAppLinks(host_.Database(), profile_id); !links.IsEmpty()) {
        text = FillIn(host_.Text(kLinkedToText), {Joined(links.Names())});
    }
    line_->SetTitle(text.c_str());
    line_->SetVisible(text.empty() ? 0 : 1);
}

void ProfileLinkPanel::Link(int profile_id, const std::string& name) {
    // Linked here, the application leaves any other profile: one application, one profile.
    LinkApplication(host_.Database(), profile_id, name);
    Show(shown_profile_);
}

void ProfileLinkPanel::StartPick() {
    // Only one pick at a time; a second request is ignored.
    if (pick_) return;
    // The target profile is fixed now, so a menu opened on another profile during the pick does
    // not change where the link goes.
    pick_profile_ = menu_profile_;
    MWindow* window = &host_.Window();
    // The callback runs on the pick's thread: it only stores the outcome under the mutex and posts
    // a message, leaving all UI and database work to the window's thread.
    pick_ = X11WindowPick::Start([this, window](std::optional<WindowApplication> outcome) {
        {
            std::lock_guard lock(picked_mutex_);
            picked_ = std::move(outcome);
        }
        window->PostMessage(kMsgPickDone, 0, 0);
    });
    // Shows the "picking" text at once.
    Show(shown_profile_);
}

void ProfileLinkPanel::OnPickDone() {
    // Outer optional: whether an outcome arrived; inner: whether a window was picked. Swapping
    // takes the outcome and leaves picked_ empty for the next pick.
    std::optional<std::optional<WindowApplication>> picked;
    {
        std::lock_guard lock(picked_mutex_);
        picked.swap(picked_);
    }
    // A message with no stored outcome is ignored.
    if (!picked) return;
    // The pick is dropped before Show, so the line stops asking for the click.
    pick_.reset();
    Show(shown_profile_);
    // Given up (Escape, another button, the pointer held elsewhere): nothing to say.
    if (!*picked) return;
    const WindowApplication& application = **picked;
    // A click on the program's own window links nothing: it is never the application in front.
    if (application.pid == getpid()) return;
    if (application.IsNone()) {
        host_.ShowMessage(kNoApplicationPickedText, kProfileText, kMessageBoxOneButton);
        return;
    }
    Link(pick_profile_, application.LinkName());
}

}  // namespace tastrel
