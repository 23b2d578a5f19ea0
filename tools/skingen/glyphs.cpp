/*
 * Defines the glyph drawings and DrawGlyph, which sets up the transform and pen before calling
 * one. DrawGlyph saves the cairo state, moves the origin to the target square and scales the
 * 24-unit grid to the requested size. It then sets a 2-unit round pen and the colour, clears any
 * pending path, calls the glyph and restores everything. Each glyph builds its path from
 * glyph_path pieces and cairo calls and strokes or fills it itself. Several alternate strokes and
 * fills, relying on each one clearing the path before the next piece starts.
 */
#include "tools/skingen/glyphs.h"

#include <cmath>

#include "tools/skingen/glyph_paths.h"
#include "tools/skingen/paint.h"

namespace tastrel::skingen {

void DrawGlyph(cairo_t* cr, Glyph glyph, double x, double y, double size, Rgb colour, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The line width is set after the scale, so the 2-unit pen scales with the glyph: at size 14
    // it is 2 × 14/24, about 1.17 pixels.
    cairo_scale(cr, size / 24.0, size / 24.0);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, colour, alpha);
    // Clears any path the caller left, so it is not stroked along with the glyph.
    cairo_new_path(cr);
    glyph(cr);
    // Undoes the transform, pen, caps and source, including width changes a glyph makes, such as
    // Globe's.
    cairo_restore(cr);
}

namespace glyph {
namespace {
using glyph_path::Line;
using glyph_path::Triangle;

// The tray under the import and export arrows.
void Tray(cairo_t* cr) {
    // An open U left unstroked, so the caller's stroke draws it together with the arrow.
    cairo_move_to(cr, 4, 14);
    cairo_line_to(cr, 4, 19);
    cairo_line_to(cr, 20, 19);
    cairo_line_to(cr, 20, 14);
}
}  // namespace

void Plus(cairo_t* cr) {
    Line(cr, 12, 5, 12, 19);
    Line(cr, 5, 12, 19, 12);
    cairo_stroke(cr);
}

void Minus(cairo_t* cr) {
    Line(cr, 5, 12, 19, 12);
    cairo_stroke(cr);
}

void Cross(cairo_t* cr) {
    Line(cr, 6.5, 6.5, 17.5, 17.5);
    Line(cr, 17.5, 6.5, 6.5, 17.5);
    cairo_stroke(cr);
}

void Trash(cairo_t* cr) {
    // The lid line, then the handle, then the tapered body and two slats, all stroked in one call.
    Line(cr, 4, 7, 20, 7);
    cairo_move_to(cr, 9, 7);
    cairo_line_to(cr, 9, 4);
    cairo_line_to(cr, 15, 4);
    cairo_line_to(cr, 15, 7);
    cairo_move_to(cr, 6, 7);
    cairo_line_to(cr, 7, 20);
    cairo_line_to(cr, 17, 20);
    cairo_line_to(cr, 18, 7);
    Line(cr, 10, 11, 10, 16);
    Line(cr, 14, 11, 14, 16);
    cairo_stroke(cr);
}

void Pencil(cairo_t* cr) {
    // The closed outline runs from the tip at 5,19 to the far end at 15.5,5.5 and back; the extra
    // line from 13,8 to 16,11 crosses the body near that end.
    cairo_move_to(cr, 5, 19);
    cairo_line_to(cr, 6, 15);
    cairo_line_to(cr, 15.5, 5.5);
    cairo_line_to(cr, 18.5, 8.5);
    cairo_line_to(cr, 9, 18);
    cairo_close_path(cr);
    Line(cr, 13, 8, 16, 11);
    cairo_stroke(cr);
}

void Import(cairo_t* cr) {
    Tray(cr);
    // Shaft and head end at y 14, the top of the tray, so the arrow points into it; Export's shaft
    // starts at 15 and points up away from it.
    Line(cr, 12, 4, 12, 14);
    cairo_move_to(cr, 8, 10);
    cairo_line_to(cr, 12, 14);
    cairo_line_to(cr, 16, 10);
    cairo_stroke(cr);
}

void Export(cairo_t* cr) {
    Tray(cr);
    Line(cr, 12, 15, 12, 4);
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, 12, 4);
    cairo_line_to(cr, 16, 8);
    cairo_stroke(cr);
}

void ArrowUp(cairo_t* cr) {
    Line(cr, 12, 19, 12, 5);
    cairo_move_to(cr, 6, 11);
    cairo_line_to(cr, 12, 5);
    cairo_line_to(cr, 18, 11);
    cairo_stroke(cr);
}

void ArrowDown(cairo_t* cr) {
    Line(cr, 12, 5, 12, 19);
    cairo_move_to(cr, 6, 13);
    cairo_line_to(cr, 12, 19);
    cairo_line_to(cr, 18, 13);
    cairo_stroke(cr);
}

void ArrowLeft(cairo_t* cr) {
    Line(cr, 19, 12, 5, 12);
    cairo_move_to(cr, 11, 6);
    cairo_line_to(cr, 5, 12);
    cairo_line_to(cr, 11, 18);
    cairo_stroke(cr);
}

void ArrowRight(cairo_t* cr) {
    Line(cr, 5, 12, 19, 12);
    cairo_move_to(cr, 13, 6);
    cairo_line_to(cr, 19, 12);
    cairo_line_to(cr, 13, 18);
    cairo_stroke(cr);
}

void ChevronDown(cairo_t* cr) {
    // Both chevrons are 10 units wide and 5 tall, centred on 12.
    cairo_move_to(cr, 7, 9.5);
    cairo_line_to(cr, 12, 14.5);
    cairo_line_to(cr, 17, 9.5);
    cairo_stroke(cr);
}

void ChevronUp(cairo_t* cr) {
    cairo_move_to(cr, 7, 14.5);
    cairo_line_to(cr, 12, 9.5);
    cairo_line_to(cr, 17, 14.5);
    cairo_stroke(cr);
}

void Check(cairo_t* cr) {
    cairo_move_to(cr, 5.5, 12.5);
    cairo_line_to(cr, 10, 17);
    cairo_line_to(cr, 18.5, 7.5);
    cairo_stroke(cr);
}

void Clock(cairo_t* cr) {
    // The path is empty here, so the arc starts without a joining line; move_to starts the hands
    // as their own subpath, one 5 units up and one to 15.5,14.
    cairo_arc(cr, 12, 12, 8.5, 0, 2 * M_PI);
    cairo_move_to(cr, 12, 7);
    cairo_line_to(cr, 12, 12);
    cairo_line_to(cr, 15.5, 14);
    cairo_stroke(cr);
}

void Globe(cairo_t* cr) {
    cairo_arc(cr, 12, 12, 9, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    // The scale squeezes the radius-9 circle into a 4-by-9 ellipse. The path keeps that shape
    // after restore, so the stroke below uses an unscaled pen.
    cairo_scale(cr, 4.0 / 9.0, 1.0);
    cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
    cairo_restore(cr);
    Line(cr, 3, 12, 21, 12);
    // The inner ellipse and the equator are stroked with a thinner 1.6 pen than the 2-unit outer
    // ring.
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void House(cairo_t* cr) {
    // The roof, then walls starting at y 9.5 under the eaves, then the door, each begun with its
    // own move_to.
    cairo_move_to(cr, 3.5, 11.5);
    cairo_line_to(cr, 12, 4);
    cairo_line_to(cr, 20.5, 11.5);
    cairo_move_to(cr, 6, 9.5);
    cairo_line_to(cr, 6, 20);
    cairo_line_to(cr, 18, 20);
    cairo_line_to(cr, 18, 9.5);
    cairo_move_to(cr, 10, 20);
    cairo_line_to(cr, 10, 14.5);
    cairo_line_to(cr, 14, 14.5);
    cairo_line_to(cr, 14, 20);
    cairo_stroke(cr);
}

void Keyboard(cairo_t* cr) {
    RoundedRectPath(cr, {2.5, 6, 19, 12.5}, 2);
    cairo_stroke(cr);
    // Ten keys, 2 rows of 5, each 1.8×1.6 at x 5 + 3·col and y 8.6 + 2.9·row, are gathered as
    // closed rectangles and filled with one call.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col) cairo_rectangle(cr, 5.2 + col * 3 - 0.2, 8.6 + row * 2.9, 1.8, 1.6);
    }
    cairo_fill(cr);
    Line(cr, 8, 15.5, 16, 15.5);
    cairo_stroke(cr);
}

void Macro(cairo_t* cr) {
    // The triangle is filled first, which clears the path before the three list lines are stroked.
    Triangle(cr, 3.5, 7.5, 9.5, 12, 3.5, 16.5);
    cairo_fill(cr);
    Line(cr, 12.5, 7, 20.5, 7);
    Line(cr, 12.5, 12, 20.5, 12);
    Line(cr, 12.5, 17, 20.5, 17);
    cairo_stroke(cr);
}

void Light(cairo_t* cr) {
    cairo_arc(cr, 12, 12, 4.2, 0, 2 * M_PI);
    // Eight rays at 45° steps run from radius 7.2 to 9.6, leaving a 3-unit gap outside the 4.2
    // circle; one stroke draws them with the circle.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        Line(cr, 12 + 7.2 * std::cos(a), 12 + 7.2 * std::sin(a), 12 + 9.6 * std::cos(a), 12 + 9.6 * std::sin(a));
    }
    cairo_stroke(cr);
}

void Gear(cairo_t* cr) {
    // Eight teeth: each tooth is a flat top on the outer circle joined to the root circle.
    const int teeth = 8;
    // The pitch is 45°; each tooth top spans ±9.9° (0.22 pitch) at radius 9.5, and each flank
    // drops to radius 7.2 at 13.5° (0.30 pitch) from the tooth centre.
    const double pitch = 2 * M_PI / teeth;
    const double top = pitch * 0.22;
    const double root = pitch * 0.30;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * pitch;
        // Corners go top start, top end, root after this tooth, root before the next, so the 32
        // points trace the whole rim in order.
        const double corners[4][2] = {{a - top, 9.5}, {a + top, 9.5}, {a + root, 7.2}, {a + pitch - root, 7.2}};
        for (int k = 0; k < 4; ++k) {
            const double x = 12 + corners[k][1] * std::cos(corners[k][0]);
            const double y = 12 + corners[k][1] * std::sin(corners[k][0]);
            if (i == 0 && k == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
    }
    cairo_close_path(cr);
    // Starts the hub as a new subpath, so the arc gets no line from the rim's closing point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 12, 3, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void Bolt(cairo_t* cr) {
    // A single closed six-point zigzag, filled rather than stroked.
    cairo_move_to(cr, 13.5, 2);
    cairo_line_to(cr, 5, 13.5);
    cairo_line_to(cr, 11, 13.5);
    cairo_line_to(cr, 10, 22);
    cairo_line_to(cr, 19, 10);
    cairo_line_to(cr, 13, 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Usb(cairo_t* cr) {
    // The stem and both branches are stroked first; the tip, base disc, square and small disc are
    // then filled one by one, each fill clearing the path.
    Line(cr, 12, 5, 12, 18);
    cairo_move_to(cr, 12, 15);
    cairo_line_to(cr, 7, 12);
    cairo_line_to(cr, 7, 9.5);
    cairo_move_to(cr, 12, 13);
    cairo_line_to(cr, 17, 10.5);
    cairo_line_to(cr, 17, 8.5);
    cairo_stroke(cr);
    Triangle(cr, 9, 6.5, 12, 2, 15, 6.5);
    cairo_fill(cr);
    cairo_arc(cr, 12, 19.5, 2.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // The square from 5.5 to 8.5 by 6.5 to 9.5 sits on the left branch's end at 7,9.5. The disc at
    // 17,7.2 with radius 1.7 reaches y 8.9 and covers the right branch's end at 8.5.
    cairo_rectangle(cr, 5.5, 6.5, 3, 3);
    cairo_fill(cr);
    cairo_arc(cr, 17, 7.2, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Question(cairo_t* cr) {
    cairo_arc(cr, 12, 12, 9, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The hook runs from the left over the top and bends back down to the stem.
    cairo_arc(cr, 12, 9.5, 3, M_PI, 2.25 * M_PI);
    cairo_line_to(cr, 12, 13.5);
    cairo_stroke(cr);
    // A zero-length round-capped stroke is the dot.
    cairo_move_to(cr, 12, 16.8);
    cairo_line_to(cr, 12, 16.8);
    cairo_stroke(cr);
}

}  // namespace glyph
}  // namespace tastrel::skingen
