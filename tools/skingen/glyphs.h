#pragma once
// Line icons drawn on a 24-unit grid with 2-unit round strokes, so one drawing serves every size.
// A glyph draws with whatever source the caller set; DrawGlyph places, scales and colours it.

#include <cairo.h>

#include "tools/skingen/theme.h"

namespace tastrel::skingen {

using Glyph = void (*)(cairo_t*);

// Draws `glyph` into the square (x, y, size, size).
void DrawGlyph(cairo_t* cr, Glyph glyph, double x, double y, double size, Rgb colour, double alpha = 1.0);

namespace glyph {
void Plus(cairo_t* cr);
void Minus(cairo_t* cr);
void Cross(cairo_t* cr);
void Trash(cairo_t* cr);
void Pencil(cairo_t* cr);
void Import(cairo_t* cr);
void Export(cairo_t* cr);
void ArrowUp(cairo_t* cr);
void ArrowDown(cairo_t* cr);
void ArrowLeft(cairo_t* cr);
void ArrowRight(cairo_t* cr);
void ChevronDown(cairo_t* cr);
void ChevronUp(cairo_t* cr);
void Check(cairo_t* cr);
void Clock(cairo_t* cr);
void Globe(cairo_t* cr);
void House(cairo_t* cr);
void Keyboard(cairo_t* cr);
void Macro(cairo_t* cr);
void Light(cairo_t* cr);
void Gear(cairo_t* cr);
void Bolt(cairo_t* cr);
void Usb(cairo_t* cr);
void Question(cairo_t* cr);
}  // namespace glyph

// The functions of the key-function picker's media row.
namespace media_glyph {
void Computer(cairo_t* cr);
void Calculator(cairo_t* cr);
void Mail(cairo_t* cr);
void MediaPlayer(cairo_t* cr);
void PlayPause(cairo_t* cr);
void Stop(cairo_t* cr);
void Previous(cairo_t* cr);
void Next(cairo_t* cr);
void VolumeDown(cairo_t* cr);
void VolumeUp(cairo_t* cr);
void Mute(cairo_t* cr);
void WebRefresh(cairo_t* cr);
void WebStop(cairo_t* cr);
void Favourites(cairo_t* cr);
void Search(cairo_t* cr);
}  // namespace media_glyph

}  // namespace tastrel::skingen
