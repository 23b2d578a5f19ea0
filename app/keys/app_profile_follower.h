#pragma once
// Profiles that follow the application in front, put together: the watcher of the window in front on
// its thread, and the switcher that decides on the window's thread. The watcher's news waits here
// (the newest replaces older news not yet taken) and the window is woken to take it, so a quick
// run through several applications ends in one switch, to the one that stayed in front.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/keys/app_profile_switcher.h"
#include "app/platform/x11_active_window_watcher.h"

namespace tastrel {

class AppProfileFollower {
public:
    // `wake` runs on the watcher's thread whenever news waits; it posts to the window, whose thread
    // then calls TakeNews(). Nothing is watched until Start().
    AppProfileFollower(KeyboardDB& database, AppProfileSwitcher::Host& host, bool enabled,
                       std::function<void()> wake);
    ~AppProfileFollower();
    AppProfileFollower(const AppProfileFollower&) = delete;
    AppProfileFollower& operator=(const AppProfileFollower&) = delete;

    // False without a display; profiles then stay as chosen by hand.
    bool Start();
    // On the window's thread: hands the newest application in front to the switcher.
    void TakeNews();

    // On the window's thread, as the switcher's own calls.
    AppProfileSwitcher& Switcher() { return switcher_; }

private:
    AppProfileSwitcher switcher_;
    std::function<void()> wake_;
    std::mutex mutex_;
    std::optional<WindowApplication> news_;
    // Last, so the watcher's thread ends before the news and the switcher go.
    std::unique_ptr<X11ActiveWindowWatcher> watcher_;
};

}  // namespace tastrel
