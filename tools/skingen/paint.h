#pragma once
// Drawing primitives shared by every skin painter: colours, rounded shapes aligned to the pixel
// grid so one-pixel edges stay crisp at 1:1, gradients, and strips of equal state frames.

#include <cairo.h>

#include <functional>

#include "tools/skingen/canvas.h"
#include "tools/skingen/theme.h"

namespace tastrel::skingen {

// Frame order of clickable skins: normal, hover, pressed, disabled. Check-type skins repeat the
// four for the checked look (frames 4 to 7).
enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
inline State StateOfFrame(int frame) { return static_cast<State>(frame % 4); }
inline bool IsCheckedFrame(int frame) { return frame >= 4; }

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    Box Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRectPath(cairo_t* cr, Box b, double radius);
void FillRounded(cairo_t* cr, Box b, double radius, Rgb c, double alpha = 1.0);
void FillRoundedGradient(cairo_t* cr, Box b, double radius, Rgb top, Rgb bottom, double alpha = 1.0);
// Strokes a 1-pixel outline just inside the integer box `b`, on pixel centres.
void StrokeRoundedInside(cairo_t* cr, Box b, double radius, Rgb c, double alpha = 1.0);

// Adds a faint fixed noise to the colour channels of opaque pixels, so wide dark gradients do not
// show steps of one colour level as rings.
void Dither(Canvas& canvas);

// Paints `frames` frames of frame_w × frame_h side by side; `paint` draws frame i with the origin
// at the frame's top-left corner and a clip to the frame.
Canvas RenderStrip(int frame_w, int frame_h, int frames, const std::function<void(cairo_t*, int)>& paint);


// The fill, edge and glyph colours of a skinned control in one state.
struct StateLook {
    Rgb top, bottom, edge, glyph;
};
// Raised neutral controls (combo boxes, key caps, direction buttons).
StateLook NeutralLook(State state);
// The accent look of default buttons and checked choices.
StateLook AccentLook(State state);
// A raised control: gradient body, one-pixel edge and, unless pressed or disabled, a faint highlight
// along the top edge.
void PaintRaised(cairo_t* cr, Box b, double radius, State state, const StateLook& look);

}  // namespace tastrel::skingen
