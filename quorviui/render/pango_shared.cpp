/*
 * Keeps one lazily created Pango context per thread for building layouts, turns a Font into a
 * Pango font description, and tears down the text caches. Layouts get their context from
 * SharedPangoContext. ReleaseTextCaches drops that context and then resets the shared font map and
 * the Cairo and fontconfig static data.
 */
#include "quorviui/render/pango_shared.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace quorvi {

namespace {

// Owns the thread's context. The destructor unrefs it when the thread exits; Release lets
// ReleaseTextCaches drop it early and leaves it null, so a later SharedPangoContext call builds a
// fresh one.
struct ContextHolder {
    PangoContext* context = nullptr;
    void Release() {
        if (context) g_object_unref(context);
        context = nullptr;
    }
    ~ContextHolder() { Release(); }
};
thread_local ContextHolder t_context;

}  // namespace

PangoContext* SharedPangoContext() {
    if (!t_context.context) {
        // Font options are set once, when the context is created: grey antialiasing, hinted
        // metrics and slight hinting. Every layout made from this context is then shaped with the
        // same settings.
        t_context.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(t_context.context, options);
        cairo_font_options_destroy(options);
    }
    return t_context.context;
}

void ReleaseTextCaches() {
    t_context.Release();
    // The context holds a reference to the default font map, so it is released before the map is
    // reset. Cairo's and fontconfig's static data come last.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

PangoFontDescription* DescribeFont(const Font& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.c_str());
    // Sizes below 1 pixel are raised to 1. The size is absolute and in Pango units, so 14 px
    // becomes 14 * PANGO_SCALE.
    pango_font_description_set_absolute_size(desc, std::max(1.0, font.size_px) * PANGO_SCALE);
    pango_font_description_set_weight(desc, (font.style & kFontBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (font.style & kFontItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

}  // namespace quorvi
