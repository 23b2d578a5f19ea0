#include "tools/skingen/window_skins.h"

#include <cmath>

#include "tools/skingen/paint.h"

namespace tastrel::skingen {
namespace {

// The balloon's fill and outline; the pointers must match them exactly to join seamlessly.
constexpr Rgb kTipFill = Rgb::Hex(0x111922);
constexpr double kTipAlpha = 0.96;
constexpr Rgb kTipEdge = Rgb::Hex(0x3F8A90);

void RadialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

}  // namespace

Canvas PaintMainBackground() {
    Canvas canvas(1280, 720);
    cairo_t* cr = canvas.Cr();
    SetColour(cr, theme::kWindow);
    cairo_paint(cr);
    // Two soft pools of the accent keep the large dark field from looking flat.
    RadialGlow(cr, 1080, 120, 620, theme::kAccentDeep, 0.16);
    RadialGlow(cr, 260, 760, 520, theme::kFrameBorder, 0.14);
    Dither(canvas);
    return canvas;
}

Canvas PaintCaption() {
    Canvas canvas(1278, 49);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, 49);
    const Rgb top = Rgb::Hex(0x111A24), bottom = Rgb::Hex(0x0B1119);
    cairo_pattern_add_color_stop_rgb(body, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(body, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    cairo_pattern_destroy(body);
    // The bottom rule fades to the accent in the middle, under the product caption.
    cairo_pattern_t* rule = cairo_pattern_create_linear(0, 0, 1278, 0);
    const Rgb edge = theme::kFrameBorder, accent = theme::kAccent;
    cairo_pattern_add_color_stop_rgb(rule, 0.0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(rule, 0.5, accent.r, accent.g, accent.b);
    cairo_pattern_add_color_stop_rgb(rule, 1.0, edge.r, edge.g, edge.b);
    cairo_rectangle(cr, 0, 48, 1278, 1);
    cairo_set_source(cr, rule);
    cairo_fill(cr);
    cairo_pattern_destroy(rule);
    return canvas;
}

Canvas PaintPromptBackground() { return PaintDialogBackground(380, 200); }

Canvas PaintDialogBackground(int width, int height) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    const Box box{0, 0, double(width), double(height)};
    FillRoundedGradient(cr, box, 8, Rgb::Hex(0x141D27), theme::kPanel);
    // A lighter band behind the caption row, separated by a thin rule.
    cairo_save(cr);
    RoundedRectPath(cr, box, 8);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, width, 46);
    SetColour(cr, theme::kGlyphBright, 0.03);
    cairo_fill(cr);
    cairo_rectangle(cr, 16, 46, width - 32, 1);
    SetColour(cr, theme::kFrameBorder);
    cairo_fill(cr);
    cairo_restore(cr);
    StrokeRoundedInside(cr, box, 8, theme::kEdgeHover);
    return canvas;
}

Canvas PaintTipBackground() {
    Canvas canvas(60, 60);
    cairo_t* cr = canvas.Cr();
    FillRounded(cr, {0, 0, 60, 60}, 7, kTipFill, kTipAlpha);
    StrokeRoundedInside(cr, {0, 0, 60, 60}, 7, kTipEdge);
    return canvas;
}

Canvas PaintMenuBackground() {
    // Square corners: a menu window may be shown without per-pixel alpha, where rounded corners
    // would show black.
    Canvas canvas(40, 40);
    cairo_t* cr = canvas.Cr();
    FillRoundedGradient(cr, {0, 0, 40, 40}, 0, Rgb::Hex(0x141D27), theme::kPanel);
    StrokeRoundedInside(cr, {0, 0, 40, 40}, 0, theme::kEdgeHover);
    return canvas;
}

Canvas PaintTipArrow(char side) {
    const bool vertical = side == 't';
    Canvas canvas(vertical ? 16 : 8, vertical ? 8 : 16);
    cairo_t* cr = canvas.Cr();
    // Drawn pointing up, then turned: the open base overlaps the balloon's edge.
    cairo_save(cr);
    if (side == 'l') {
        cairo_translate(cr, 0, 16);
        cairo_rotate(cr, -M_PI / 2);
    } else if (side == 'r') {
        cairo_translate(cr, 8, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    cairo_move_to(cr, 0, 8.5);
    cairo_line_to(cr, 8, 0.5);
    cairo_line_to(cr, 16, 8.5);
    cairo_close_path(cr);
    SetColour(cr, kTipFill, kTipAlpha);
    cairo_fill(cr);
    cairo_move_to(cr, 0.5, 8);
    cairo_line_to(cr, 8, 0.5);
    cairo_line_to(cr, 15.5, 8);
    SetColour(cr, kTipEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    return canvas;
}

Canvas PaintColourfulSwatch() {
    Canvas canvas(24, 24);
    cairo_t* cr = canvas.Cr();
    // A hue sweep around the centre, drawn as thin wedges since Cairo has no conic gradient.
    cairo_save(cr);
    RoundedRectPath(cr, {0, 0, 24, 24}, 3);
    cairo_clip(cr);
    const int wedges = 180;
    for (int i = 0; i < wedges; ++i) {
        const double a0 = 2 * M_PI * i / wedges, a1 = 2 * M_PI * (i + 1.5) / wedges;
        const Rgb c = FromHsv(360.0 * i / wedges, 1, 1);
        cairo_move_to(cr, 12, 12);
        cairo_arc(cr, 12, 12, 20, a0, a1);
        cairo_close_path(cr);
        SetColour(cr, c);
        cairo_fill(cr);
    }
    // Lighter towards the middle, like a lit key.
    cairo_pattern_t* centre = cairo_pattern_create_radial(12, 12, 0, 12, 12, 12);
    cairo_pattern_add_color_stop_rgba(centre, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(centre, 1, 1, 1, 1, 0);
    cairo_set_source(cr, centre);
    cairo_paint(cr);
    cairo_pattern_destroy(centre);
    cairo_restore(cr);
    return canvas;
}

}  // namespace tastrel::skingen
