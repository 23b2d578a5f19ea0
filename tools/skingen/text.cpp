/*
 * Builds Pango layouts for a Cairo context from a TextStyle, measures them in pixels, and frees
 * the process-wide text caches. Pango works in units of PANGO_SCALE per pixel, so each pixel value
 * is scaled on the way in and divided on the way out.
 */
#include "tools/skingen/text.h"

#include <fontconfig/fontconfig.h>

namespace tastrel::skingen {

LayoutPtr MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, int wrap_width) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family);
    pango_font_description_set_weight(font, style.weight);
    // For example, 12 px becomes 12 × 1024 = 12288 Pango units.
    pango_font_description_set_absolute_size(font, style.pixel_size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    // The layout keeps its own copy of the description, so the local one is freed here.
    pango_font_description_free(font);
    if (style.letter_spacing != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        // Truncated to whole Pango units, so 0.5 px gives 512.
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(int(style.letter_spacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    // A zero or negative width leaves the layout unbounded, so lines break only at newlines.
    if (wrap_width > 0) {
        pango_layout_set_width(layout.get(), wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    }
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    return layout;
}

void LayoutSize(PangoLayout* layout, double* width, double* height) {
    PangoRectangle logical;
    // Logical extents include line spacing regardless of ink. Passing null skips the ink
    // rectangle.
    pango_layout_get_extents(layout, nullptr, &logical);
    *width = double(logical.width) / PANGO_SCALE;
    *height = double(logical.height) / PANGO_SCALE;
}

void ReleaseTextCaches() {
    // Drops the font map first, then Cairo's static data, then fontconfig. No layout may still be
    // alive at this point.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace tastrel::skingen
