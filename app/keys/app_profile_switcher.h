#pragma once
// Which profile is in use while applications come and go in front: the profile linked to the
// application in front while it is there, and the profile the user chose by hand whenever no linked
// application is. It decides only; the window applies the profile as a choice in the profile list
// does (trigger table, keyboard job, active mark) and tells back which profile came in use.
//
// No flapping: a switch happens once per change of application, never for another window or a new
// title of the same one, nor for the moment between two windows when none is in front. The program's
// own windows are no change either: the user who brings them up to look at the profile of the game
// just left wants to see that profile, not the one chosen by hand. While a
// macro records or a dialog of the program is open nothing switches (the recording would change
// profile under the user's hands; a dialog edits the profile in use); Reconsider() catches up once
// that is over.
//
// Not thread-safe: every call comes from one thread, the window's.

#include <vector>

#include "app/platform/window_application.h"
#include "app/store/app_links.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

class AppProfileSwitcher {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Puts the profile in use as a choice in the profile list does, now or soon (a posted message);
        // either way OnProfileInUse follows. False when there is no such profile.
        virtual bool ApplyProfile(int profile_id) = 0;
        virtual bool IsRecordingMacro() const = 0;
        virtual bool IsDialogOpen() const = 0;
    };

    // The profile in use at the start counts as chosen by hand. Links are read from the database at
    // each change of application, so links made, removed, imported or deleted with their profile count
    // from the next change on.
    AppProfileSwitcher(KeyboardDB& database, Host& host, bool enabled);

    // The watcher saw another application come to the front.
    void OnApplicationInFront(const WindowApplication& application);
    // A profile came in use, whoever switched: this switcher (through Host::ApplyProfile, now or
    // later) or the user (the list, a new or imported profile). A profile this switcher did not ask
    // for is the new choice by hand; the profile already in use, told again, is nothing new.
    void OnProfileInUse(int profile_id);
    // A recording ended or a dialog closed: a switch held back meanwhile happens now. Without one held
    // back nothing changes: a profile chosen by hand while a linked application was in front stays.
    void Reconsider();
    // Turned off, the profile chosen by hand comes back and stays whatever comes to the front; turned
    // on, the application in front counts again.
    void SetEnabled(bool enabled);

    bool IsEnabled() const { return enabled_; }
    int HandChosenProfile() const { return hand_chosen_; }
    int ProfileInUse() const { return in_use_; }
    // The application last seen in front (the program's own windows aside).
    const WindowApplication& ApplicationInFront() const { return front_; }

private:
    // The linked profile of the application in front, else the profile chosen by hand.
    int WantedProfile() const;
    void SwitchToWanted();

    KeyboardDB& database_;
    Host& host_;
    bool enabled_;
    int hand_chosen_;
    int in_use_;
    // Profiles asked for from the host and not yet reported in use, oldest first.
    std::vector<int> requested_;
    int own_pid_;
    WindowApplication front_;
    // A switch waits for the recording or the dialog to end.
    bool held_back_ = false;
};

// Whether a link names the application: its window class, its instance name or its executable.
bool IsLinkedTo(const WindowApplication& application, const AppLinks& links);

}  // namespace tastrel
