#pragma once
// The main window's side of profiles that follow the application in front: it applies the profile the
// switcher asks for through the pages' profile list, tells the switcher when a macro records (a
// keyboard grab is held) or a dialog of the program is open (the window is disabled: a modal dialog,
// or a job that takes no clicks), and catches up on a held-back switch once that is over. The
// watcher's news and every "over" reach the window as one posted message, kMsgFrontApplication, so
// nothing switches from inside a dialog's closing: the code that opened it finishes first.

#include <atomic>
#include <functional>
#include <memory>

#include "app/keys/app_profile_follower.h"
#include "app/keys/keyboard_hook.h"

namespace quorvi {
class MWindow;
}

namespace tastrel {

class FrontApplicationProfiles final : private AppProfileSwitcher::Host {
public:
    struct Context {
        KeyboardDB& database;
        // The main window: its enabled state, and the target of the posted message.
        quorvi::MWindow& window;
        // Applies the profile as a choice in the profile list does; false when there is no such profile.
        std::function<bool(int profile_id)> apply_profile;
        bool enabled = true;
    };

    // The profile in use now counts as chosen by hand; nothing is watched until Start().
    explicit FrontApplicationProfiles(Context context);
    ~FrontApplicationProfiles() override;
    FrontApplicationProfiles(const FrontApplicationProfiles&) = delete;
    FrontApplicationProfiles& operator=(const FrontApplicationProfiles&) = delete;

    // False without a display.
    bool Start();
    // kMsgFrontApplication: the watcher's news is taken, and a switch held back happens if it can now.
    void OnWake();
    // WM_ENABLE: a dialog closed or a job ended.
    void OnWindowEnabled(bool enabled);
    // The grab of a macro recording, watched: while it holds the keyboard nothing switches.
    std::unique_ptr<KeyboardGrab> Watch(std::unique_ptr<KeyboardGrab> grab);

    AppProfileSwitcher& Switcher() { return follower_.Switcher(); }

private:
    bool ApplyProfile(int profile_id) override;
    bool IsRecordingMacro() const override;
    bool IsDialogOpen() const override;
    void PostWake();

    quorvi::MWindow& window_;
    std::function<bool(int)> apply_profile_;
    // Grabs held now; shared with the grabs, which may outlive this object at the program's end.
    std::shared_ptr<std::atomic<int>> grabs_held_ = std::make_shared<std::atomic<int>>(0);
    AppProfileFollower follower_;
};

}  // namespace tastrel
