/*
 * Buffers the newest application reported on the watcher's thread under a mutex and hands it to
 * the switcher on the window's thread; only the first news after a take calls the wake callback,
 * so several quick reports lead to one wake and one switch.
 */
#include "app/keys/app_profile_follower.h"

namespace tastrel {

AppProfileFollower::AppProfileFollower(KeyboardDB& database, AppProfileSwitcher::Host& host, bool enabled,
                                       std::function<void()> wake)
    : switcher_(database, host, enabled), wake_(std::move(wake)) {}

AppProfileFollower::~AppProfileFollower() { watcher_.reset(); }

bool AppProfileFollower::Start() {
    if (watcher_) return true;
    watcher_ = X11ActiveWindowWatcher::Start([this](const WindowApplication& application) {
        bool was_waiting = false;
        {
            std::lock_guard lock(mutex_);
            was_waiting = news_.has_value();
            news_ = application;
        }
        // A wake-up already on its way takes the newer news too.
        if (!was_waiting && wake_) wake_();
    });
    return watcher_ != nullptr;
}

void AppProfileFollower::TakeNews() {
    std::optional<WindowApplication> news;
    {
        std::lock_guard lock(mutex_);
        // Swapping leaves news_ empty, so the next report from the watcher finds nothing waiting
        // and wakes the window again.
        news.swap(news_);
    }
    if (news) switcher_.OnApplicationInFront(*news);
}

}  // namespace tastrel
