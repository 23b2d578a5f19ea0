/*
 * Draws the keyboard picture at the exact size given in the spec. PaintKeyboardPicture makes the
 * canvas, PaintBody paints the body and the recessed deck, and PaintCap then paints each key in
 * layout order. PaintCap places an optional media glyph found through the catalogue, and
 * PaintLegend fits the key name into the space that is left. Where key rectangles overlap, later
 * keys paint over earlier ones.
 */
#include "tools/skingen/keyboard_picture.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tools/skingen/glyphs.h"
#include "tools/skingen/paint.h"
#include "tools/skingen/skin_catalogue.h"
#include "tools/skingen/text.h"

namespace tastrel::skingen {
namespace {

constexpr Rgb kBodyTop = Rgb::Hex(0x18212B);
constexpr Rgb kBodyBottom = Rgb::Hex(0x0D1218);
constexpr Rgb kBodyEdge = Rgb::Hex(0x2A3541);
constexpr Rgb kDeck = Rgb::Hex(0x070B10);
constexpr Rgb kSkirt = Rgb::Hex(0x0B1016);
constexpr Rgb kFaceTop = Rgb::Hex(0x293440);
constexpr Rgb kFaceBottom = Rgb::Hex(0x1D2630);
constexpr Rgb kCapEdge = Rgb::Hex(0x34414E);
constexpr Rgb kLegend = Rgb::Hex(0xD6DDE4);
constexpr double kLargestLegend = 12;
constexpr double kSmallestLegend = 6;

void PaintBody(cairo_t* cr, const KeyboardPictureSpec& picture) {
    const Box body{0, 0, double(picture.width), double(picture.height)};
    // The radius is capped at 12 and at a quarter of the shorter side, so a picture 40 pixels tall
    // gets a radius of 10.
    const double radius = std::min(12.0, std::min(body.w, body.h) / 4);
    FillRoundedGradient(cr, body, radius, kBodyTop, kBodyBottom);
    StrokeRoundedInside(cr, body, radius, kBodyEdge);
    if (picture.keys.empty()) return;
    // The recessed deck the caps stand in: the keys' bounding box plus a small border.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const LayoutKey& key : picture.keys) {
        left = std::min(left, key.left);
        top = std::min(top, key.top);
        right = std::max(right, key.left + key.width);
        bottom = std::max(bottom, key.top + key.height);
    }
    const double margin = 4;
    FillRounded(cr, {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin}, 5, kDeck,
                0.85);
}

// The legend at the largest size that fits the face, wrapping long names onto a second line.
void PaintLegend(cairo_t* cr, const std::string& name, Box face) {
    if (name.empty() || face.w < 4 || face.h < 4) return;
    // The layout wraps at two pixels less than the face width, and the x below centres that width.
    // This puts the text one pixel in from each side.
    const int wrap = int(face.w) - 2;
    // The start size is 42% of the face height, rounded down and clamped to 6..12. A face 20
    // pixels tall starts at 8, one 40 pixels tall at 12, and one 10 pixels tall at 6.
    double size = std::clamp(std::floor(face.h * 0.42), kSmallestLegend, kLargestLegend);
    LayoutPtr layout;
    double w = 0, h = 0;
    // The size shrinks one point at a time until the text height fits the face and the ink width
    // fits within it less two pixels. At size 6 the loop stops even if the text still does not
    // fit, and the clip below cuts off the overflow.
    for (;; size -= 1) {
        layout = MakeLayout(cr, name, {"Open Sans", PANGO_WEIGHT_SEMIBOLD, size}, wrap);
        LayoutSize(layout.get(), &w, &h);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
        const bool fits = h <= face.h && ink.width <= face.w - 2;
        if (fits || size <= kSmallestLegend) break;
    }
    cairo_save(cr);
    cairo_rectangle(cr, face.x, face.y, face.w, face.h);
    cairo_clip(cr);
    // The vertical position is centred and rounded to a whole pixel so the text sits on the pixel
    // grid.
    cairo_move_to(cr, face.x + (face.w - wrap) / 2, std::round(face.y + (face.h - h) / 2));
    SetColour(cr, kLegend);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

void PaintCap(cairo_t* cr, const LayoutKey& key) {
    const Box cap{double(key.left), double(key.top), double(key.width), double(key.height)};
    const double radius = std::min(4.0, std::min(cap.w, cap.h) / 4);
    FillRounded(cr, cap, radius, kSkirt);
    // The face sits two pixels in at the sides and leaves a thicker skirt at the front edge.
    const bool roomy = cap.w > 8 && cap.h > 8;
    const Box face = roomy ? Box{cap.x + 2, cap.y + 1, cap.w - 4, cap.h - 4} : cap;
    FillRoundedGradient(cr, face, std::max(0.0, radius - 1), kFaceTop, kFaceBottom);
    if (roomy) {
        // The sheen line runs between the corner radii so it does not cross the rounded corners.
        cairo_rectangle(cr, face.x + radius, face.y, face.w - 2 * radius, 1);
        SetColour(cr, theme::kGlyphBright, 0.08);
        cairo_fill(cr);
    }
    StrokeRoundedInside(cr, cap, radius, kCapEdge);
    Box legend = face.Inset(1);
    if (Glyph glyph = FindMediaGlyph(key.icon)) {
        // As the key views place it: centred without a name, else in the lower part under the name.
        const double size = std::min({18.0, face.w - 4, face.h - 4});
        const double y = key.name.empty() ? face.Cy() - size / 2 : face.y + face.h - size - 2;
        if (size >= 6) DrawGlyph(cr, glyph, std::round(face.Cx() - size / 2), std::round(y), size, kLegend);
        legend.h = std::max(0.0, y - legend.y);
    }
    PaintLegend(cr, key.name, legend);
}

}  // namespace

Canvas PaintKeyboardPicture(const KeyboardPictureSpec& picture) {
    Canvas canvas(picture.width, picture.height);
    // A canvas that is not Ok is returned unpainted.
    if (!canvas.Ok()) return canvas;
    cairo_t* cr = canvas.Cr();
    PaintBody(cr, picture);
    for (const LayoutKey& key : picture.keys) PaintCap(cr, key);
    return canvas;
}

}  // namespace tastrel::skingen
