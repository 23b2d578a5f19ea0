#pragma once
// One key of the keyboard view: where it lies on the keyboard picture, what it is called, and the
// state the view shows for it (colour, selection mark, tip texts).

#include <cstdint>
#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"

namespace quorvi {

class Image;

struct KEY_INFO {
    // Amber, the colour a key has until the owner gives it another.
    static constexpr ColorRef kDefaultColor{0x00E1FF};

    int index = 0;           // position in the key list when added
    std::uint32_t code = 0;  // the key's code; keys are found by it
    std::string name;        // first text line drawn on the key
    std::string desc;        // second text, used by tips
    std::string tip1;
    std::string tip2;
    CRect rect;  // in keyboard-picture coordinates
    int checked = 0;
    ColorRef color = kDefaultColor;
    // Drawn on the key in the plain view; owned by the window's image cache, null when none.
    const Image* icon = nullptr;
    int icon_width = 0;
    int icon_height = 0;
};

}  // namespace quorvi
