/*
 * Defines the media-row glyphs as cairo drawing functions on a 24×24 grid. Each function builds
 * its path and then fills or strokes it itself. Source colour, line width and any scaling are left
 * to the context it is given. Speaker and FilledTriangle are local helpers shared by the volume
 * and transport glyphs, and Next reuses Previous through a mirror transform.
 */
#include <cmath>

#include "tools/skingen/glyph_paths.h"
#include "tools/skingen/glyphs.h"
#include "tools/skingen/paint.h"

namespace tastrel::skingen::media_glyph {
namespace {
using glyph_path::Line;

void FilledTriangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    // The triangle is filled at once. cairo_fill clears the path, so later shapes do not join it.
    glyph_path::Triangle(cr, x0, y0, x1, y1, x2, y2);
    cairo_fill(cr);
}
void Speaker(cairo_t* cr) {
    // The speaker is filled before the callers add their lines. Because the fill clears the path,
    // the lines that follow are stroked on their own.
    cairo_move_to(cr, 3, 9.5);
    cairo_line_to(cr, 6.5, 9.5);
    cairo_line_to(cr, 11, 5.5);
    cairo_line_to(cr, 11, 18.5);
    cairo_line_to(cr, 6.5, 14.5);
    cairo_line_to(cr, 3, 14.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}
}  // namespace

void Computer(cairo_t* cr) {
    RoundedRectPath(cr, {3, 4, 18, 12}, 1.5);
    Line(cr, 12, 16, 12, 20);
    Line(cr, 8.5, 20, 15.5, 20);
    cairo_stroke(cr);
}

void Calculator(cairo_t* cr) {
    RoundedRectPath(cr, {5, 2.5, 14, 19}, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 8, 5.5, 8, 3.5);
    // This adds a 3×3 grid of key dots at 3.3-pixel columns and 3.2-pixel rows. cairo_new_sub_path
    // keeps cairo_arc from drawing a line in from the previous dot. The dots are filled in one
    // pass together with the display rectangle.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 8.7 + col * 3.3, 12.2 + row * 3.2, 1.05, 0, 2 * M_PI);
        }
    }
    cairo_fill(cr);
}

void Mail(cairo_t* cr) {
    RoundedRectPath(cr, {3, 5.5, 18, 13}, 1.5);
    cairo_move_to(cr, 3.8, 7);
    cairo_line_to(cr, 12, 13);
    cairo_line_to(cr, 20.2, 7);
    cairo_stroke(cr);
}

void MediaPlayer(cairo_t* cr) {
    cairo_move_to(cr, 9, 17);
    cairo_line_to(cr, 9, 5.5);
    cairo_line_to(cr, 19, 3.5);
    cairo_line_to(cr, 19, 15);
    cairo_stroke(cr);
    // The stem is stroked first, then each note head is filled as a separate disc.
    cairo_arc(cr, 6.6, 17, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 16.6, 15, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

void PlayPause(cairo_t* cr) {
    FilledTriangle(cr, 2.5, 6, 11, 12, 2.5, 18);
    cairo_rectangle(cr, 13.5, 6, 2.8, 12);
    cairo_rectangle(cr, 18.5, 6, 2.8, 12);
    cairo_fill(cr);
}

void Stop(cairo_t* cr) {
    RoundedRectPath(cr, {6, 6, 12, 12}, 1.5);
    cairo_fill(cr);
}

void Previous(cairo_t* cr) {
    cairo_rectangle(cr, 3.5, 6, 2.4, 12);
    cairo_fill(cr);
    // Both triangles point left, with their tips at x 6.5 and x 14, next to the bar.
    FilledTriangle(cr, 13, 6, 6.5, 12, 13, 18);
    FilledTriangle(cr, 20.5, 6, 14, 12, 20.5, 18);
}

void Next(cairo_t* cr) {
    // Previous, mirrored about the vertical centre line.
    cairo_save(cr);
    // Translating by 24 and then scaling x by -1 maps x to 24 - x. For example, Previous's bar at
    // 3.5..5.9 lands at 18.1..20.5.
    cairo_translate(cr, 24, 0);
    cairo_scale(cr, -1, 1);
    Previous(cr);
    cairo_restore(cr);
}

void VolumeDown(cairo_t* cr) {
    Speaker(cr);
    Line(cr, 14.5, 12, 20.5, 12);
    cairo_stroke(cr);
}

void VolumeUp(cairo_t* cr) {
    Speaker(cr);
    Line(cr, 14.5, 12, 20.5, 12);
    Line(cr, 17.5, 9, 17.5, 15);
    cairo_stroke(cr);
}

void Mute(cairo_t* cr) {
    Speaker(cr);
    Line(cr, 15, 9.5, 20, 14.5);
    Line(cr, 20, 9.5, 15, 14.5);
    cairo_stroke(cr);
}

void WebRefresh(cairo_t* cr) {
    // An open circle with the arrow head at its upper end, turning clockwise.
    const double start = -M_PI / 2 + 0.55;
    const double end = start + 2 * M_PI - 1.1;
    cairo_arc(cr, 12, 12, 7.5, start, end);
    cairo_stroke(cr);
    const double hx = 12 + 7.5 * std::cos(end);
    const double hy = 12 + 7.5 * std::sin(end);
    const double tx = -std::sin(end), ty = std::cos(end);  // direction of travel at the end
    FilledTriangle(cr, hx + 4.2 * tx, hy + 4.2 * ty, hx - 1.2 * tx - 3.6 * ty, hy - 1.2 * ty + 3.6 * tx,
                   hx - 1.2 * tx + 3.6 * ty, hy - 1.2 * ty - 3.6 * tx);
}

void WebStop(cairo_t* cr) {
    // The ring and both cross strokes go into one path and are stroked by a single cairo_stroke.
    cairo_arc(cr, 12, 12, 8.5, 0, 2 * M_PI);
    Line(cr, 9, 9, 15, 15);
    Line(cr, 15, 9, 9, 15);
    cairo_stroke(cr);
}

void Favourites(cairo_t* cr) {
    // The ten points alternate between outer radius 9.5 and inner radius 4.2, 36° apart, starting
    // at the top. The centre is at y 12.8, not 12.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? 9.5 : 4.2;
        const double x = 12 + r * std::cos(a);
        const double y = 12.8 + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void Search(cairo_t* cr) {
    cairo_arc(cr, 10.5, 10.5, 6.2, 0, 2 * M_PI);
    Line(cr, 15.2, 15.2, 20, 20);
    cairo_stroke(cr);
}

}  // namespace tastrel::skingen::media_glyph
