#pragma once
// Text on skins (the wordmark, key legends) through Pango, in the families the program itself
// draws with.

#include <pango/pangocairo.h>

#include <memory>
#include <string>

namespace tastrel::skingen {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

struct TextStyle {
    const char* family = "Open Sans";
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    double pixel_size = 12;
    double letter_spacing = 0;  // extra pixels between letters
};

// A single- or multi-line layout of `text` for drawing on `cr`; `wrap_width` > 0 lets it wrap at
// word boundaries within that many pixels, centred.
LayoutPtr MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, int wrap_width = 0);

// The ink-independent logical size in pixels.
void LayoutSize(PangoLayout* layout, double* width, double* height);

// Frees the font map, font configuration and Cairo caches that text drawing keeps for the whole
// process, so a leak checker sees a clean exit. Call once, when no more text will be drawn.
void ReleaseTextCaches();

}  // namespace tastrel::skingen
