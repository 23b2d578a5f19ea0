/*
 * Paints the emblem with Cairo and turns it into each output format. DrawEmblem is the one
 * painter: it runs on a fresh square canvas for the PNG and for each ICO size, on an SVG stream
 * surface, and at the left of PaintLogo's wider canvas beside the wordmark laid out with Pango.
 */
#include "tools/skingen/app_icon.h"

#include <algorithm>
#include <cmath>

#include <cairo-svg.h>

#include "tools/skingen/ico_writer.h"
#include "tools/skingen/paint.h"
#include "tools/skingen/text.h"

namespace tastrel::skingen {
namespace {

constexpr const char* kWordmark = "TASTREL";

}  // namespace

void DrawEmblem(cairo_t* cr, int x, int y, int size) {
    const double s = size;
    // The gradient runs diagonally, from the bright accent at the top-left corner to the deep one
    // at the bottom-right.
    cairo_pattern_t* tile = cairo_pattern_create_linear(x, y, x + s, y + s);
    const Rgb light = theme::kAccentBright, deep = theme::kAccentDeep;
    cairo_pattern_add_color_stop_rgb(tile, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(tile, 1, deep.r, deep.g, deep.b);
    RoundedRectPath(cr, {double(x), double(y), s, s}, s * 0.22);
    cairo_set_source(cr, tile);
    cairo_fill(cr);
    cairo_pattern_destroy(tile);

    // All bar edges are whole pixels; size 16 gives bar 2, crossbar x 4 to 12 at y 4 to 6, stem x
    // 7 to 9 down to y 13; size 256 gives bar 36, crossbar 64 to 192, stem from 110 down to 202.
    const int bar = std::max(2, int(std::lround(s * 0.14)));
    const int left = x + int(std::lround(s * 0.25));
    const int right = x + size - int(std::lround(s * 0.25));
    const int top = y + int(std::lround(s * 0.25));
    const int bottom = y + int(std::lround(s * 0.79));
    const int stem_left = x + (size - bar) / 2;
    cairo_rectangle(cr, left, top, right - left, bar);
    cairo_rectangle(cr, stem_left, top + bar, bar, bottom - top - bar);
    SetColour(cr, theme::kGlyphBright);
    cairo_fill(cr);
}

Canvas PaintLogo(int emblem_size, double font_pixels) {
    const TextStyle style{"Open Sans", PANGO_WEIGHT_BOLD, font_pixels, font_pixels * 0.18};
    // Measure on a scratch surface first: the canvas width depends on the wordmark.
    Canvas scratch(1, 1);
    double text_w = 0, text_h = 0;
    LayoutSize(MakeLayout(scratch.Cr(), kWordmark, style).get(), &text_w, &text_h);
    // The gap is a quarter of the emblem but at least 6 pixels; emblem 48 gives 12, and the width
    // adds 2 pixels past the rounded-up text width.
    const int gap = std::max(6, emblem_size / 4);
    Canvas canvas(emblem_size + gap + int(std::ceil(text_w)) + 2, emblem_size);
    cairo_t* cr = canvas.Cr();
    DrawEmblem(cr, 0, 0, emblem_size);
    LayoutPtr layout = MakeLayout(cr, kWordmark, style);
    cairo_move_to(cr, emblem_size + gap, std::round((emblem_size - text_h) / 2));
    SetColour(cr, theme::kText);
    pango_cairo_show_layout(cr, layout.get());
    return canvas;
}

std::vector<std::uint8_t> EncodeAppIcon() {
    std::vector<IcoEntry> entries;
    // Each size is drawn on its own rather than scaled down from a larger one, so the bars stay on
    // whole pixels at every size.
    for (int size : {16, 24, 32, 48, 256}) {
        Canvas canvas(size, size);
        DrawEmblem(canvas.Cr(), 0, 0, size);
        entries.push_back({size, canvas.StraightArgb()});
    }
    return EncodeIco(entries);
}

std::vector<std::uint8_t> EncodeEmblemPng(int size) {
    Canvas canvas(size, size);
    DrawEmblem(canvas.Cr(), 0, 0, size);
    return canvas.EncodePng();
}

std::vector<std::uint8_t> EncodeEmblemSvg(int size) {
    std::vector<std::uint8_t> bytes;
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    SurfacePtr surface(cairo_svg_surface_create_for_stream(append, &bytes, size, size));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
        // The context lives only in this block, so it is destroyed before the surface is finished.
        ContextPtr cr(cairo_create(surface.get()));
        DrawEmblem(cr.get(), 0, 0, size);
    }
    // The document is complete only once the surface is finished.
    cairo_surface_finish(surface.get());
    // A failed surface yields no bytes rather than a partial document.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

}  // namespace tastrel::skingen
