/*
 * Wraps one Cairo context drawing onto a Surface. Each call sets a source colour, surface or
 * pattern, builds a path and fills or strokes it. Calls that change the operator or transform wrap
 * themselves in save/restore, whereas Clip narrows the clip until the matching Restore. Surfaces
 * are drawn through pattern matrices that map destination pixels to source pixels. Fully
 * transparent colours, empty rectangles and non-positive sizes or alphas return before touching
 * Cairo.
 */
#include "quorviui/render/draw_context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "quorviui/render/image.h"

namespace quorvi {
namespace {

// Argb channels run 0-255 and Cairo takes 0.0-1.0, so 128 becomes about 0.502.
void SetColour(cairo_t* cr, Argb c) {
    cairo_set_source_rgba(cr, c.R() / 255.0, c.G() / 255.0, c.B() / 255.0, c.A() / 255.0);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is clamped to half the smaller side: 20 on a 30x10 rectangle becomes 5, and a
    // negative radius gives a plain rectangle.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // A new sub-path keeps the first arc from being joined to the current point by a line. The
    // arcs go clockwise from the top-right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

DrawContext::DrawContext(Surface& target) : target_(target), cr_(nullptr) {
    // A context on an empty surface still works: Cairo draws nothing into a 0x0 image.
    static Surface empty(CSize(1, 1));
    // With no valid target, drawing goes to a shared 1x1 surface, and the empty clip below
    // discards every operation.
    cr_ = cairo_create(target_.IsValid() ? target_.Native() : empty.Native());
    if (!target_.IsValid()) {
        cairo_rectangle(cr_, 0, 0, 0, 0);
        cairo_clip(cr_);
    }
}

DrawContext::~DrawContext() { cairo_destroy(cr_); }

void DrawContext::Save() { cairo_save(cr_); }
void DrawContext::Restore() { cairo_restore(cr_); }

void DrawContext::Clip(const CRect& rect) {
    // Negative sizes become 0, so an inverted rectangle clips everything away. Successive clips
    // intersect.
    cairo_rectangle(cr_, rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    cairo_clip(cr_);
}

CRect DrawContext::ClipBox() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    // Rounds outward, so extents 10.5 to 20.2 give 10 to 21 and the box covers every partly
    // visible pixel.
    return CRect(int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2)));
}

void DrawContext::FillRect(const CRect& rect, Argb colour) {
    if (colour.A() == 0 || rect.IsRectEmpty()) return;
    SetColour(cr_, colour);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
}

void DrawContext::FillRectReplace(const CRect& rect, Argb colour) {
    if (rect.IsRectEmpty()) return;
    cairo_save(cr_);
    // SOURCE writes the colour, alpha included, instead of blending, which is why alpha 0 is not
    // skipped: it clears the rectangle.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColour(cr_, colour);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void DrawContext::FillRoundRect(double x, double y, double w, double h, double radius, Argb colour) {
    if (colour.A() == 0 || w <= 0 || h <= 0) return;
    SetColour(cr_, colour);
    RoundRectPath(cr_, x, y, w, h, radius);
    cairo_fill(cr_);
}

void DrawContext::StrokeRoundRect(double x, double y, double w, double h, double radius, double pen_width, Argb colour) {
    if (colour.A() == 0 || w <= 0 || h <= 0 || pen_width <= 0) return;
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, pen_width);
    RoundRectPath(cr_, x, y, w, h, radius);
    cairo_stroke(cr_);
}

void DrawContext::FillEllipse(const CRect& rect, Argb colour) {
    if (colour.A() == 0 || rect.IsRectEmpty()) return;
    cairo_save(cr_);
    // The transform is used only while the path is built. Cairo keeps the path in device space, so
    // the fill after restore keeps the ellipse. For 0,0,40,20: centre 20,10, radii 20 and 10.
    cairo_translate(cr_, rect.left + rect.Width() / 2.0, rect.top + rect.Height() / 2.0);
    cairo_scale(cr_, rect.Width() / 2.0, rect.Height() / 2.0);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    SetColour(cr_, colour);
    cairo_fill(cr_);
}

void DrawContext::DrawLine(double x1, double y1, double x2, double y2, double width, Argb colour) {
    if (colour.A() == 0 || width <= 0) return;
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
}

void DrawContext::FillLinearGradient(const CRect& rect, Argb from, Argb to, bool vertical) {
    if (rect.IsRectEmpty()) return;
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, rect.top, 0, rect.bottom)
                                  : cairo_pattern_create_linear(rect.left, 0, rect.right, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, from.R() / 255.0, from.G() / 255.0, from.B() / 255.0, from.A() / 255.0);
    cairo_pattern_add_color_stop_rgba(p, 1, to.R() / 255.0, to.G() / 255.0, to.B() / 255.0, to.A() / 255.0);
    // Cairo holds its own reference to the pattern, so releasing ours after the fill is enough.
    cairo_set_source(cr_, p);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void DrawContext::Blit(const CRect& dest, const Surface& source, CPoint source_origin) {
    if (!source.IsValid() || dest.IsRectEmpty()) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    // The source is offset so that `source_origin` lands on dest's top-left: for dest left 10 and
    // origin x 30 the surface sits at -20.
    cairo_set_source_surface(cr_, source.Native(), dest.left - source_origin.x, dest.top - source_origin.y);
    cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void DrawContext::Blend(const CRect& dest, const Surface& source, CPoint source_origin, int alpha) {
    if (!source.IsValid() || dest.IsRectEmpty() || alpha <= 0) return;
    cairo_save(cr_);
    cairo_set_source_surface(cr_, source.Native(), dest.left - source_origin.x, dest.top - source_origin.y);
    cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
    // Unlike Blit, this uses the default OVER operator, and the clip limits the paint to `dest`.
    cairo_clip(cr_);
    if (alpha >= 255) cairo_paint(cr_);
    else cairo_paint_with_alpha(cr_, alpha / 255.0);
    cairo_restore(cr_);
}

void DrawContext::DrawSurface(const Surface& surface, const CRect& dest, const CRect& src, int alpha) {
    if (!surface.IsValid() || dest.IsRectEmpty() || src.IsRectEmpty() || alpha <= 0) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(cr_);
    // At equal sizes the pixels map one to one by an offset, with no resampling.
    if (dest.Size() == src.Size()) {
        cairo_set_source_surface(cr_, surface.Native(), dest.left - src.left, dest.top - src.top);
    } else {
        // A sub-surface keeps the filter from sampling pixels outside the source part (the next
        // state frame or nine-grid piece), and PAD repeats the border pixels instead of fading out.
        cairo_surface_t* part = cairo_surface_create_for_rectangle(surface.Native(), src.left, src.top, src.Width(), src.Height());
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_matrix_t m;
        // The matrix maps user space into the part: for a 20-wide part drawn 100 wide the scale is
        // 0.2, and dest.left + 50 samples part x 10.
        cairo_matrix_init_scale(&m, double(src.Width()) / dest.Width(), double(src.Height()) / dest.Height());
        cairo_matrix_translate(&m, -dest.left, -dest.top);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr_, pattern);
        // Cairo keeps its own references to the pattern and, through it, to the part, so both can
        // be released here.
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(part);
    }
    if (alpha >= 255) cairo_paint(cr_);
    else cairo_paint_with_alpha(cr_, alpha / 255.0);
    cairo_restore(cr_);
}

void DrawContext::DrawPieces(const Surface& surface, const Piece* pieces, int count) {
    if (!surface.IsValid() || count <= 0) return;
    // One pattern for all pieces: only its matrix changes, which keeps this cheap enough to render
    // hundreds of skinned controls in a frame.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface.Native());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    for (int i = 0; i < count; ++i) {
        const CRect& d = pieces[i].dest;
        const CRect& s = pieces[i].source;
        if (d.IsRectEmpty() || s.IsRectEmpty()) continue;
        cairo_matrix_t m;
        // The matrix is p = s.left + (u - d.left) * s.Width() / d.Width(). A 10-wide source piece
        // at x 5 drawn 40 wide at x 100 maps x 120 to 10.
        cairo_matrix_init_translate(&m, s.left, s.top);
        cairo_matrix_scale(&m, double(s.Width()) / d.Width(), double(s.Height()) / d.Height());
        cairo_matrix_translate(&m, -d.left, -d.top);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cr_, pattern);
        cairo_rectangle(cr_, d.left, d.top, d.Width(), d.Height());
        cairo_fill(cr_);
    }
    cairo_pattern_destroy(pattern);
}

void DrawContext::DrawImage(const Image& image, int frame, const CRect& dest, const CRect& source_rect, int alpha) {
    // With no frames, nothing is drawn.
    if (image.FrameCount() == 0) return;
    DrawSurface(image.Frame(frame), dest, source_rect, alpha);
}

}  // namespace quorvi
