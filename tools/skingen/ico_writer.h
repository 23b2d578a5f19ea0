#pragma once
// Windows icon files. Entries are stored as 32-bit bitmaps with alpha and an AND mask rather than
// as PNG: gdk-pixbuf, which the UI library decodes icons with, refuses PNG-compressed entries.

#include <cstdint>
#include <vector>

namespace tastrel::skingen {

struct IcoEntry {
    int size = 0;                      // width and height in pixels, 1..256
    std::vector<std::uint32_t> argb;   // size × size straight-alpha 0xAARRGGBB, rows top to bottom
};

// The icon file, or empty when there are no entries, a size is outside 1..256 or an entry's pixel
// count does not match its size.
std::vector<std::uint8_t> EncodeIco(const std::vector<IcoEntry>& entries);

}  // namespace tastrel::skingen
