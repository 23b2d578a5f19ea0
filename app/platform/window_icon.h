#pragma once
// Window icons as windows offer them in _NET_WM_ICON: one or more pictures, each a width, a height
// and width * height pixels, all as 32-bit cardinals.

#include <cstdint>
#include <span>
#include <vector>

namespace tastrel {

// 0xAARRGGBB pixels, not premultiplied, row after row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool IsEmpty() const { return argb.empty(); }
};

// Larger pictures than this are not taken: no list shows them, and a window could offer anything.
inline constexpr int kMaxWindowIconSize = 512;

// Of the pictures in the property's cardinals (Xlib hands 32-bit items over as longs), the smallest
// one at least `wanted_size` wide and high, else the largest. Empty pictures and pictures larger
// than kMaxWindowIconSize are passed over; reading ends at a picture longer than what is left of the
// data. Empty when none is usable.
WindowIcon ChooseWindowIcon(std::span<const unsigned long> cardinals, int wanted_size);

}  // namespace tastrel
