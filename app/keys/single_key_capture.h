#pragma once
// Capturing one key for a text field (the macro page's key field): while the field is active, each key
// event of our window replaces the captured key, and the field shows its name. Mouse events play no part.

#include <optional>
#include <string>

#include "app/keys/key_layout.h"

namespace tastrel {

class SingleKeyCapture {
public:
    explicit SingleKeyCapture(KeyLayout& layout = KeyLayout::Current()) : layout_(layout) {}

    // The field became active: capture from now on.
    void Start();
    // The field was left.
    void Stop();
    bool IsActive() const { return active_; }

    // A key event of the window (its virtual key, as the window reports it). While capturing, the key
    // becomes the captured one and its name for the field is returned; otherwise nothing happens.
    std::optional<std::string> OnKeyEvent(int virtual_key);
    int CapturedKey() const { return captured_key_; }

private:
    KeyLayout& layout_;
    bool active_ = false;
    int captured_key_ = 0;
};

}  // namespace tastrel
