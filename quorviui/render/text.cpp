/*
 * Shapes text with Pango and draws it with Cairo. A TextLayout is built on the shared per-thread
 * context with the font, underline and strikeout, wrapping or end ellipsis, and horizontal
 * alignment. SetSpanStyle can then restyle byte ranges, and Size, InkWidth and LineHeight measure
 * the result. Draw places the layout in a box, clips to that box, and reports the text to the
 * context's observer when one is set. DrawString and MeasureString build a throwaway layout on
 * each call.
 */
#include "quorviui/render/text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>

#include "quorviui/render/draw_context.h"
#include "quorviui/render/pango_shared.h"
#include "quorviui/render/text_observer.h"

namespace quorvi {
namespace {

// Hints 1 and 2 draw without smoothing; every other value, 0 included, gets grey antialiasing.
cairo_antialias_t AntialiasFor(int hint) {
    if (hint == 1 || hint == 2) return CAIRO_ANTIALIAS_NONE;
    return CAIRO_ANTIALIAS_GRAY;
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const Font& font, const StringFormat& format, int wrap_width)
    : layout_(pango_layout_new(SharedPangoContext())), format_(format) {
    PangoFontDescription* desc = DescribeFont(font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    // An attribute list is made only when a decoration is asked for. Attributes created without
    // indices cover the whole text.
    if (font.style & (kFontUnderline | kFontStrikeout)) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.style & kFontUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.style & kFontStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout_, attrs);
        pango_attr_list_unref(attrs);
    }
    // The byte length is passed explicitly; the indices in SetSpanStyle are byte offsets into this
    // same text.
    pango_layout_set_text(layout_, text.c_str(), int(text.size()));
    // Wrapping takes precedence: end_ellipsis only applies when no_wrap is set, and both need a
    // positive width. With the default format the layout gets no width, so lines are not wrapped.
    if (!format.no_wrap && wrap_width > 0) {
        pango_layout_set_width(layout_, wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else if (format.end_ellipsis && wrap_width > 0) {
        pango_layout_set_width(layout_, wrap_width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
    }
    // Pango applies this alignment only within a set width. Draw shifts layouts that have no width
    // itself.
    pango_layout_set_alignment(layout_, format.h_align == 1 ? PANGO_ALIGN_CENTER
                                        : format.h_align == 2 ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::SetSpanStyle(std::size_t start, std::size_t length, Argb colour, double size_px) {
    // Span bounds are clamped to the byte length of the layout's text. For text of 10 bytes, start
    // 8 and length 5 style bytes 8 to 10.
    const std::size_t text_length = std::strlen(pango_layout_get_text(layout_));
    if (length == 0 || start >= text_length) return;
    const auto begin = guint(start);
    const auto end = guint(std::min(text_length, start + length));
    PangoAttrList* existing = pango_layout_get_attributes(layout_);
    // The existing list is copied and the copy replaces it, so the decorations and earlier spans
    // stay alongside the new span.
    PangoAttrList* attrs = existing ? pango_attr_list_copy(existing) : pango_attr_list_new();
    auto add = [&](PangoAttribute* attr) {
        attr->start_index = begin;
        attr->end_index = end;
        pango_attr_list_insert(attrs, attr);
    };
    // Pango colours are 16-bit, so each 8-bit channel is multiplied by 257: 255 becomes 65535 and
    // 128 becomes 32896.
    add(pango_attr_foreground_new(guint16(colour.R() * 257), guint16(colour.G() * 257), guint16(colour.B() * 257)));
    add(pango_attr_foreground_alpha_new(guint16(colour.A() * 257)));
    if (size_px > 0) add(pango_attr_size_new_absolute(int(size_px * PANGO_SCALE)));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
}

CSize TextLayout::Size() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // Pango units are divided by PANGO_SCALE and rounded up, so a width of 10.2 pixels reports 11.
    return CSize(int(std::ceil(double(logical.width) / PANGO_SCALE)), int(std::ceil(double(logical.height) / PANGO_SCALE)));
}

int TextLayout::InkWidth() const {
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return int(std::ceil(double(ink.width) / PANGO_SCALE));
}

double TextLayout::LineHeight() const {
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(layout_), pango_layout_get_font_description(layout_), nullptr);
    // Ascent plus descent of the layout's base font; it depends on neither the text nor any span
    // sizes.
    const double height = double(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    return height;
}

void TextLayout::Draw(DrawContext& dc, const CRect& box, Argb colour, CPoint offset) const {
    // A fully transparent colour or an empty box draws nothing, and the observer is not told.
    if (colour.A() == 0 || box.IsRectEmpty()) return;
    cairo_t* cr = dc.Native();
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    const double width = double(logical.width) / PANGO_SCALE;
    const double height = double(logical.height) / PANGO_SCALE;
    // A layout with a width (wrapped or ellipsized) is aligned by Pango inside that width, so only
    // layouts without a width are shifted here. For a box 100 wide and text 40 wide, centred: x =
    // left + 30.
    const bool laid_out_wide = pango_layout_get_width(layout_) > 0;
    double x = box.left;
    if (!laid_out_wide) {
        if (format_.h_align == 1) x += (box.Width() - width) / 2;
        else if (format_.h_align == 2) x += box.Width() - width;
    }
    double y = box.top;
    // Vertical placement uses the logical height. For a box 30 high and text 17 high, centred: y =
    // top + 6.5, which becomes top + 7 when rounded below.
    if (format_.v_align == 4) y += (box.Height() - height) / 2;
    else if (format_.v_align == 8) y += box.Height() - height;
    // save and restore keep the clip, source and antialias changes out of the caller's later
    // drawing.
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
    cairo_clip(cr);
    cairo_set_source_rgba(cr, colour.R() / 255.0, colour.G() / 255.0, colour.B() / 255.0, colour.A() / 255.0);
    cairo_set_antialias(cr, AntialiasFor(format_.rendering_hint));
    // A layout without a width can report a non-zero logical x. Subtracting it puts the left edge
    // of the logical box at x.
    const double origin_x = laid_out_wide ? 0.0 : double(logical.x) / PANGO_SCALE;
    // The position is rounded to whole pixels before the offset is added.
    cairo_move_to(cr, std::round(x) + offset.x - origin_x, std::round(y) + offset.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
    if (TextObserver* observer = dc.GetTextObserver()) {
        // The observer receives the text, its logical size, the box, the part of the box inside
        // the current clip, and whether Pango ellipsized the text.
        observer->OnText({pango_layout_get_text(layout_), Size(), box, box.Intersect(dc.ClipBox()),
                          pango_layout_is_ellipsized(layout_) != 0});
    }
}

void DrawString(DrawContext& dc, const std::string& text, const Font& font, const CRect& box, Argb colour,
                const StringFormat& format) {
    // Empty text returns before any layout is built.
    if (text.empty()) return;
    // The box width becomes the wrap width, so wrapping or ellipsis fit the box when the format
    // asks for them.
    TextLayout layout(text, font, format, box.Width());
    layout.Draw(dc, box, colour);
}

CSize MeasureString(const std::string& text, const Font& font, const StringFormat& format) {
    // No wrap width is passed, so the result is the size of the text on unwrapped lines whatever
    // the format asks for.
    return TextLayout(text, font, format).Size();
}

}  // namespace quorvi
