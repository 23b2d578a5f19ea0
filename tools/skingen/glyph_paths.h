#pragma once
// Path pieces the glyph drawings are made of (24-unit grid, current path only; the caller strokes
// or fills).

#include <cairo.h>

namespace tastrel::skingen::glyph_path {

inline void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

inline void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
}

}  // namespace tastrel::skingen::glyph_path
