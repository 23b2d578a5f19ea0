/*
 * Wraps a Pango layout for an editable text field. It keeps the UTF-8 text, font, wrap width,
 * alignment and span attributes on the layout, and answers geometry questions in pixels and byte
 * indices. Pango counts in 1/PANGO_SCALE pixel, so positions are rounded down with ToPixels and
 * sizes or bottoms are rounded up with ToPixelsUp. Byte offsets pass through Clamp before they
 * reach Pango. Draw paints the layout with its top-left at a point through a DrawContext's Cairo
 * context.
 */
#include "quorviui/render/edit_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "quorviui/render/draw_context.h"
#include "quorviui/render/pango_shared.h"

namespace quorvi {
namespace {

int ToPixels(int pango_units) { return int(std::floor(double(pango_units) / PANGO_SCALE)); }
int ToPixelsUp(int pango_units) { return int(std::ceil(double(pango_units) / PANGO_SCALE)); }

// 8-bit channels are widened to Pango's 16 bits: 255 * 257 = 65535 and 0 stays 0.
guint16 Channel(std::uint8_t value) { return guint16(value * 257); }

}  // namespace

EditLayout::EditLayout() : layout_(pango_layout_new(SharedPangoContext())) { SetFont(font_); }

EditLayout::~EditLayout() { g_object_unref(layout_); }

void EditLayout::SetText(const std::string& utf8) {
    // Unchanged text skips re-setting it, which would make Pango lay the text out again.
    if (utf8 == text_) return;
    text_ = utf8;
    pango_layout_set_text(layout_, text_.c_str(), int(text_.size()));
}

void EditLayout::SetFont(const Font& font) {
    font_ = font;
    PangoFontDescription* desc = DescribeFont(font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    // Re-applying attributes with no spans rebuilds the font's whole-text underline and
    // strike-out, and drops any earlier spans.
    SetSpans({});
}

void EditLayout::SetWrapWidth(int width) {
    // A negative width turns wrapping off (Pango's -1). Any other width wraps at words, and 0 is
    // raised to 1 pixel.
    if (width < 0) {
        pango_layout_set_width(layout_, -1);
        return;
    }
    pango_layout_set_width(layout_, std::max(1, width) * PANGO_SCALE);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
}

void EditLayout::SetAlignment(unsigned h_align) {
    // 1 centres, 2 aligns right, and any other value aligns left.
    pango_layout_set_alignment(layout_, h_align == 1 ? PANGO_ALIGN_CENTER : h_align == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
}

void EditLayout::SetSpans(const std::vector<TextSpan>& spans) {
    // Each call builds a fresh list, so it replaces all earlier spans.
    PangoAttrList* attrs = pango_attr_list_new();
    auto add = [attrs](PangoAttribute* attr, std::size_t start, std::size_t end) {
        attr->start_index = guint(start);
        attr->end_index = guint(end);
        pango_attr_list_insert(attrs, attr);
    };
    // The font's own underline and strike-out cover the whole text.
    if (font_.style & kFontUnderline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, G_MAXUINT);
    if (font_.style & kFontStrikeout) add(pango_attr_strikethrough_new(TRUE), 0, G_MAXUINT);
    for (const TextSpan& span : spans) {
        if (span.end <= span.start) continue;
        if (span.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.start, span.end);
        // Spans with a transparent colour keep the default colour; the colour's alpha itself is
        // not passed to Pango.
        if (span.colour.A() != 0)
            add(pango_attr_foreground_new(Channel(span.colour.R()), Channel(span.colour.G()), Channel(span.colour.B())),
                span.start, span.end);
    }
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
}

CSize EditLayout::Size() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return CSize(ToPixelsUp(logical.width), ToPixelsUp(logical.height));
}

int EditLayout::LineHeight() const {
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(layout_), pango_layout_get_font_description(layout_), nullptr);
    const int height = ToPixelsUp(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    return height;
}

int EditLayout::LineCount() const { return pango_layout_get_line_count(layout_); }

std::size_t EditLayout::LineStart(int line) const {
    // Out-of-range line numbers give the first or last line.
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_, std::clamp(line, 0, LineCount() - 1));
    return l ? Clamp(std::size_t(l->start_index)) : 0;
}

std::size_t EditLayout::LineEnd(int line) const {
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_, std::clamp(line, 0, LineCount() - 1));
    return l ? Clamp(std::size_t(l->start_index + l->length)) : 0;
}

int EditLayout::LineFromIndex(std::size_t index) const {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(layout_, int(Clamp(index)), FALSE, &line, &x);
    return std::max(0, line);
}

CRect EditLayout::CaretRect(std::size_t index) const {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout_, int(Clamp(index)), &strong, nullptr);
    return CRect(ToPixels(strong.x), ToPixels(strong.y), ToPixels(strong.x) + 1, ToPixels(strong.y) + ToPixelsUp(strong.height));
}

std::size_t EditLayout::AfterTrailing(int index, int trailing) const {
    // Pango reports a hit as a character index plus a count of characters past it. Walking that
    // many UTF-8 characters gives the byte index: a hit on the right half of a 2-byte character at
    // 3 gives 5.
    const char* p = text_.c_str() + Clamp(std::size_t(std::max(0, index)));
    const char* end = text_.c_str() + text_.size();
    for (int i = 0; i < trailing && p < end; ++i) p = g_utf8_next_char(p);
    return Clamp(std::size_t(p - text_.c_str()));
}

std::size_t EditLayout::IndexFromPoint(CPoint point) const {
    const int lines = LineCount();
    if (lines <= 0) return 0;
    // Above the text is its first line and below it its last, as a text field treats the margins.
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    int y = point.y * PANGO_SCALE;
    // Pango would report no line outside the text's height, so y is pulled into the range, and
    // height - 1 keeps it inside the last line.
    y = std::clamp(y, logical.y, logical.y + std::max(0, logical.height - 1));
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_, point.x * PANGO_SCALE, y, &index, &trailing);
    return AfterTrailing(index, trailing);
}

std::size_t EditLayout::IndexFromLineX(int line, int x) const {
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_, std::clamp(line, 0, LineCount() - 1));
    if (!l) return 0;
    // Line x positions are measured from the layout's left edge, less the line's own offset.
    PangoRectangle line_logical;
    pango_layout_line_get_extents(l, nullptr, &line_logical);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int i = 0; i < line; ++i) pango_layout_iter_next_line(iter);
    PangoRectangle placed;
    pango_layout_iter_get_line_extents(iter, nullptr, &placed);
    pango_layout_iter_free(iter);
    int index = 0, trailing = 0;
    // Layout x is made relative to the line: the line's placed offset (which includes alignment)
    // is removed, and its logical x is added back.
    pango_layout_line_x_to_index(l, x * PANGO_SCALE - placed.x + line_logical.x, &index, &trailing);
    // The result is capped at the line's end, so a click past a wrapped line stays on that line.
    return std::min(AfterTrailing(index, trailing), LineEnd(line));
}

std::vector<CRect> EditLayout::RangeRects(std::size_t from, std::size_t to) const {
    std::vector<CRect> rects;
    from = Clamp(from);
    to = Clamp(to);
    if (to <= from) return rects;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        const auto start = std::size_t(line->start_index);
        const auto end = start + std::size_t(line->length);
        // Lines ending before the range are skipped, and the walk stops at the first line starting
        // at or after its end.
        if (end < from) continue;
        if (start >= to) break;
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        PangoRectangle placed;
        pango_layout_iter_get_line_extents(iter, nullptr, &placed);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, int(std::max(from, start)), int(std::min(to, end)), &ranges, &count);
        for (int i = 0; i < count; ++i) {
            const int left = ToPixels(placed.x + ranges[2 * i]);
            // The x ranges are line-relative, so placed.x moves them into layout coordinates.
            int right = ToPixelsUp(placed.x + ranges[2 * i + 1]);
            // A selected line break shows as a small block after the line.
            if (right <= left) right = left + 4;
            rects.emplace_back(left, ToPixels(top), right, ToPixelsUp(bottom));
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return rects;
}

void EditLayout::Draw(DrawContext& dc, CPoint origin, Argb colour) const {
    // Save and restore keep the colour and current point out of the context's state; the current
    // point becomes the layout's top-left.
    if (colour.A() == 0 || text_.empty()) return;
    cairo_t* cr = dc.Native();
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.R() / 255.0, colour.G() / 255.0, colour.B() / 255.0, colour.A() / 255.0);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

}  // namespace quorvi
