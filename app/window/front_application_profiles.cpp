#include "app/window/front_application_profiles.h"

#include <utility>

#include "app/window/window_messages.h"
#include "quorviui/core/mwindow.h"

namespace tastrel {
namespace {

// Counts itself as held from a grab that succeeded until the keyboard is given back.
class WatchedKeyboardGrab final : public KeyboardGrab {
public:
    WatchedKeyboardGrab(std::unique_ptr<KeyboardGrab> grab, std::shared_ptr<std::atomic<int>> held,
                        std::function<void()> on_release)
        : grab_(std::move(grab)), held_(std::move(held)), on_release_(std::move(on_release)) {}
    ~WatchedKeyboardGrab() override { Release(); }

    bool Start(Listener listener) override {
        if (!grab_->Start(std::move(listener))) return false;
        if (!holding_) ++*held_;
        holding_ = true;
        return true;
    }
    void Stop() override {
        grab_->Stop();
        Release();
    }

private:
    void Release() {
        if (!std::exchange(holding_, false)) return;
        --*held_;
        on_release_();
    }

    std::unique_ptr<KeyboardGrab> grab_;
    std::shared_ptr<std::atomic<int>> held_;
    std::function<void()> on_release_;
    bool holding_ = false;
};

}  // namespace

FrontApplicationProfiles::FrontApplicationProfiles(Context context)
    : window_(context.window),
      apply_profile_(std::move(context.apply_profile)),
      follower_(context.database, *this, context.enabled, [this] { PostWake(); }) {}

FrontApplicationProfiles::~FrontApplicationProfiles() = default;

bool FrontApplicationProfiles::Start() { return follower_.Start(); }

void FrontApplicationProfiles::OnWake() {
    follower_.TakeNews();
    follower_.Switcher().Reconsider();
}

void FrontApplicationProfiles::OnWindowEnabled(bool enabled) {
    // Posted: the dialog that just closed hands its result to the code that opened it first.
    if (enabled) PostWake();
}

std::unique_ptr<KeyboardGrab> FrontApplicationProfiles::Watch(std::unique_ptr<KeyboardGrab> grab) {
    if (!grab) return nullptr;
    // The window object outlives its pages' grabs; once its window is gone the message is dropped.
    quorvi::MWindow* window = &window_;
    return std::make_unique<WatchedKeyboardGrab>(std::move(grab), grabs_held_,
                                                 [window] { window->PostMessage(kMsgFrontApplication, 0, 0); });
}

bool FrontApplicationProfiles::ApplyProfile(int profile_id) { return apply_profile_ && apply_profile_(profile_id); }

bool FrontApplicationProfiles::IsRecordingMacro() const { return *grabs_held_ > 0; }

bool FrontApplicationProfiles::IsDialogOpen() const { return !window_.IsWindowEnabled(); }

void FrontApplicationProfiles::PostWake() { window_.PostMessage(kMsgFrontApplication, 0, 0); }

}  // namespace tastrel
