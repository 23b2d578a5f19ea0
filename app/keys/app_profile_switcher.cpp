#include "app/keys/app_profile_switcher.h"

#include <unistd.h>

#include <algorithm>

namespace tastrel {

bool IsLinkedTo(const WindowApplication& application, const AppLinks& links) {
    for (const std::string* name : {&application.class_name, &application.instance, &application.executable}) {
        if (!name->empty() && links.Contains(*name)) return true;
    }
    return false;
}

AppProfileSwitcher::AppProfileSwitcher(KeyboardDB& database, Host& host, bool enabled)
    : database_(database),
      host_(host),
      enabled_(enabled),
      hand_chosen_(database.GetActiveProfile()),
      in_use_(hand_chosen_),
      own_pid_(getpid()) {}

void AppProfileSwitcher::OnApplicationInFront(const WindowApplication& application) {
    // Between two windows a window manager names none for a moment; only the next one counts.
    if (application.IsNone() || application.pid == own_pid_ || application.IsSameApplication(front_)) return;
    front_ = application;
    SwitchToWanted();
}

void AppProfileSwitcher::OnProfileInUse(int profile_id) {
    // The window tells again whenever it shows the profile anew (after its data went to the keyboard,
    // say): that is no choice by hand.
    if (profile_id == in_use_) return;
    const auto asked = std::ranges::find(requested_, profile_id);
    if (asked != requested_.end()) {
        // Answers come in the order of the requests; an older one that never came is not coming.
        requested_.erase(requested_.begin(), asked + 1);
    } else {
        hand_chosen_ = profile_id;
        // The user's choice is newer than any switch held back.
        held_back_ = false;
    }
    in_use_ = profile_id;
}

void AppProfileSwitcher::Reconsider() {
    if (held_back_) SwitchToWanted();
}

void AppProfileSwitcher::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    SwitchToWanted();
}

int AppProfileSwitcher::WantedProfile() const {
    if (enabled_ && !front_.IsNone()) {
        for (const ProfileAppLinks& linked : ReadAllAppLinks(database_)) {
            if (IsLinkedTo(front_, linked.links)) return linked.profile_id;
        }
    }
    return hand_chosen_;
}

void AppProfileSwitcher::SwitchToWanted() {
    held_back_ = host_.IsRecordingMacro() || host_.IsDialogOpen();
    if (held_back_) return;
    const int wanted = WantedProfile();
    // The last request decides what will be in use once every answer came.
    const int coming = requested_.empty() ? in_use_ : requested_.back();
    if (wanted <= 0 || wanted == coming) return;
    // Asked before applying: a host that applies at once reports the profile in use from inside.
    requested_.push_back(wanted);
    if (!host_.ApplyProfile(wanted)) {
        requested_.pop_back();
        // The profile chosen by hand is gone (deleted meanwhile): what is in use now stays.
        if (wanted == hand_chosen_) hand_chosen_ = in_use_;
    }
}

}  // namespace tastrel
