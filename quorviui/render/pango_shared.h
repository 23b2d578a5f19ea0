#pragma once
// Pango pieces the text files of the render folder share: the per-thread context layouts are made
// from and the font description of a Font. Private to quorviui/render.

#include <pango/pango.h>

#include "quorviui/render/text.h"

namespace quorvi {

// One Pango context per thread, as the Pango font maps are per thread; layouts made from it need
// no Cairo context, so they can be measured before anything is drawn.
PangoContext* SharedPangoContext();
// The caller frees the description with pango_font_description_free.
PangoFontDescription* DescribeFont(const Font& font);

}  // namespace quorvi
