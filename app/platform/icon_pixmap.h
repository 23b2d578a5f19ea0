#pragma once
// Tray pictures in the form the StatusNotifierItem protocol carries them: ARGB32 pixels in network
// byte order (A, R, G, B bytes), row after row, one entry per size so the panel picks its best fit.

#include <cstdint>
#include <string>
#include <vector>

namespace tastrel {

struct IconPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;  // width * height * 4 bytes
};

// Decodes an icon file (Windows .ico or any picture gdk-pixbuf reads) and renders it at the usual
// panel sizes that are not larger than the picture itself (and at its own size when that is smaller
// than all of them). Empty when the file is missing or cannot be decoded.
std::vector<IconPixmap> LoadIconPixmaps(const std::string& path);

}  // namespace tastrel
