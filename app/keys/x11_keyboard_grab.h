#pragma once
// The recording hook's grab on X11: XGrabKeyboard on the root window, so every key event comes to us and
// to no other program. Auto-repeat is made detectable, so a held key reports one press and repeated
// presses but no release until it is let go. The grab is on the core keyboard, which every keyboard of
// a usual one-seat setup feeds.

#include <memory>
#include <thread>

#include "app/core/sleeper.h"
#include "app/keys/keyboard_hook.h"
#include "app/platform/x11_connection.h"

namespace tastrel {

class X11KeyboardGrab final : public KeyboardGrab {
public:
    explicit X11KeyboardGrab(Sleeper& sleeper = RealSleeper::Instance());
    ~X11KeyboardGrab() override;

    // Another program may hold the keyboard for a moment (an open menu); the grab is tried again for
    // about a second before it counts as failed.
    bool Start(Listener listener) override;
    void Stop() override;

private:
    void Run(std::stop_token stop);

    Sleeper& sleeper_;
    Listener listener_;
    std::unique_ptr<X11Connection> connection_;
    std::jthread thread_;
};

}  // namespace tastrel
