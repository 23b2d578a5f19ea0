#pragma once
// The user's keyboard layout, as far as key names need it: what a physical key types. On X11 it is the
// current layout of the display (x11_key_layout.h); without a display, a US layout stands in.

#include <memory>
#include <string>

namespace tastrel {

class KeyLayout {
public:
    virtual ~KeyLayout() = default;

    // The layout's text for the key at this Linux input code: the character it types without modifiers,
    // letters upper-case ("A", ";", "Ü"); for a key that types no character the name of its symbol
    // ("XF86AudioMute"). Empty when the layout has nothing on the key.
    virtual std::string KeyText(int input_code) = 0;

    // The process-wide layout: the display's when there is one, otherwise the US layout. Safe from any
    // thread.
    static KeyLayout& Current();
    // Puts another layout (or, for nullptr, the default choice again) in place of the process-wide one
    // and hands back the old one. For tests; nothing may be using the old one at the time.
    static std::unique_ptr<KeyLayout> ReplaceCurrent(std::unique_ptr<KeyLayout> replacement);
};

// The characters of a US keyboard.
class UsKeyLayout final : public KeyLayout {
public:
    std::string KeyText(int input_code) override;
};

}  // namespace tastrel
