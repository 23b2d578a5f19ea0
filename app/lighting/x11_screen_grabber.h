#pragma once
// The screen of an X server: the root window, at its full size in physical pixels (all monitors), read
// through shared memory when the server offers it and with a plain image request otherwise. The
// connection is the grabber's own and must stay on the thread that opened it.

#include "app/lighting/screen_grabber.h"

#include <memory>

namespace tastrel {

class X11ScreenGrabber final : public ScreenGrabber {
public:
    // Connects to `display_name` (nullptr: $DISPLAY); nullptr when there is no X server to read. Without
    // `shared_memory` every capture uses the plain image request.
    static std::unique_ptr<X11ScreenGrabber> Open(const char* display_name = nullptr, bool shared_memory = true);
    ~X11ScreenGrabber() override;
    X11ScreenGrabber(const X11ScreenGrabber&) = delete;
    X11ScreenGrabber& operator=(const X11ScreenGrabber&) = delete;

    bool Grab(PixelImage& picture) override;
    // Whether the shared-memory path is in use (it is dropped for good after a failure).
    bool UsesSharedMemory() const;

private:
    struct State;
    explicit X11ScreenGrabber(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace tastrel
