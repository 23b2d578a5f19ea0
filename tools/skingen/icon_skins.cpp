/*
 * Paints the icon canvases that the catalogue encodes: a three-frame navigation strip, single
 * glyphs at fixed sizes for page titles, the media row and the connection mode, and three battery
 * layers drawn to the same 40×20 box so they stack. Each function builds its own Canvas and draws
 * through the shared paint helpers, so no call depends on another or on call order.
 */
#include "tools/skingen/icon_skins.h"

#include "tools/skingen/paint.h"

namespace tastrel::skingen {

Canvas PaintTabIcon(Glyph glyph) {
    // The frames sit 80 pixels apart. Frame 0 draws only the dim glyph with no plate, frame 1 adds
    // a 70%-opaque hover plate, and frame 2 adds a faint accent tint plus the edge bar.
    return RenderStrip(80, 80, 3, [glyph](cairo_t* cr, int frame) {
        const Box plate{6, 6, 68, 68};
        Rgb colour = theme::kGlyphDim;
        if (frame == 1) {
            FillRounded(cr, plate, 8, theme::kControlHover, 0.7);
            colour = theme::kGlyphBright;
        } else if (frame == 2) {
            FillRounded(cr, plate, 8, theme::kAccent, 0.13);
            // The selected item is marked by a bar on the window's edge side.
            FillRounded(cr, {0, 18, 3, 44}, 1.5, theme::kAccent);
            colour = theme::kAccent;
        }
        // A 28-pixel glyph at x 26 leaves 26 pixels on each side of the 80-pixel frame, so it is
        // centred horizontally.
        DrawGlyph(cr, glyph, 26, 14, 28, colour);
    });
}

Canvas PaintPageIcon(Glyph glyph) {
    Canvas canvas(32, 32);
    DrawGlyph(canvas.Cr(), glyph, 2, 2, 28, theme::kAccent);
    return canvas;
}

Canvas PaintMediaIcon(Glyph glyph) {
    Canvas canvas(43, 28);
    DrawGlyph(canvas.Cr(), glyph, 12, 5, 18, theme::kGlyph);
    return canvas;
}

Canvas PaintModeIcon(Glyph glyph) {
    Canvas canvas(24, 24);
    DrawGlyph(canvas.Cr(), glyph, 2, 2, 20, theme::kGlyph);
    return canvas;
}

Canvas PaintBatteryOutline() {
    Canvas canvas(40, 20);
    cairo_t* cr = canvas.Cr();
    FillRounded(cr, {0, 2, 35, 16}, 3, theme::kField);
    StrokeRoundedInside(cr, {0, 2, 35, 16}, 3, theme::kGlyph);
    FillRounded(cr, {35, 7, 3, 6}, 1, theme::kGlyph);
    return canvas;
}

Canvas PaintBatteryFill() {
    Canvas canvas(40, 20);
    FillRoundedGradient(canvas.Cr(), {3, 5, 29, 10}, 1.5, theme::kBatteryFill.Mix(theme::kGlyphBright, 0.25),
                        theme::kBatteryFill);
    return canvas;
}

Canvas PaintBatteryCharging() {
    Canvas canvas(40, 20);
    cairo_t* cr = canvas.Cr();
    // A dark halo keeps the bolt readable over the green fill.
    DrawGlyph(cr, glyph::Bolt, 9, -1, 22, theme::kWindow, 0.8);
    DrawGlyph(cr, glyph::Bolt, 10, 0, 20, theme::kCharge);
    return canvas;
}

}  // namespace tastrel::skingen
