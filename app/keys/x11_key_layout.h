#pragma once
// The display's current keyboard layout. The keymap is read once and read again when the server says it
// changed (another layout chosen, keys remapped); the active group (the layout of a multi-layout set) is
// followed too. Callers from any thread take turns on one connection.

#include <memory>
#include <mutex>
#include <string>

#include "app/keys/key_layout.h"
#include "app/platform/x11_connection.h"

struct _XkbDesc;

namespace tastrel {

class X11KeyLayout final : public KeyLayout {
public:
    // The layout of the display of $DISPLAY; nullptr when there is none or it lacks the keyboard extension.
    static std::unique_ptr<X11KeyLayout> Open();
    ~X11KeyLayout() override;

    std::string KeyText(int input_code) override;

private:
    X11KeyLayout(std::unique_ptr<X11Connection> connection, int xkb_event_base);
    void TakeChanges();

    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    const int xkb_event_base_;
    _XkbDesc* keymap_ = nullptr;
    int group_ = 0;
};

}  // namespace tastrel
