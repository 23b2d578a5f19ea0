#pragma once
// The program's emblem and everything made from it: the wordmark logos and the tray icon.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/skingen/canvas.h"

namespace tastrel::skingen {

// The emblem in the square (x, y, size, size): an accent tile carrying a bold T, built from
// pixel-aligned bars so it stays sharp down to 16 pixels.
void DrawEmblem(cairo_t* cr, int x, int y, int size);

// Emblem and wordmark side by side, `emblem_size` high; the width follows the wordmark.
Canvas PaintLogo(int emblem_size, double font_pixels);

// Tastrel.ico: entries of 16, 24, 32, 48 and 256 pixels.
std::vector<std::uint8_t> EncodeAppIcon();

// The emblem alone, size pixels square: as PNG for the desktop's icon theme at that size, and as SVG
// (vector paths) for its scalable icon.
std::vector<std::uint8_t> EncodeEmblemPng(int size);
std::vector<std::uint8_t> EncodeEmblemSvg(int size);

}  // namespace tastrel::skingen
