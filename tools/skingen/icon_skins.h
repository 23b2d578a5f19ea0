#pragma once
// Icons: navigation tabs, page titles, battery and connection indicators, the key-function
// picker's media row.

#include "tools/skingen/canvas.h"
#include "tools/skingen/glyphs.h"

namespace tastrel::skingen {

// Navigation item, 3 × 80×80: normal, hover, selected. The glyph sits in the upper part; the
// item's text is drawn by the tab control below it.
Canvas PaintTabIcon(Glyph glyph);
Canvas PaintPageIcon(Glyph glyph);      // 32×32, beside the page title
Canvas PaintMediaIcon(Glyph glyph);     // 43×28, centred glyph
Canvas PaintModeIcon(Glyph glyph);      // 24×24 connection-mode indicator
// The battery indicator's three layers, each 40×20 and drawn on top of each other: the empty
// outline, the fill (clipped to the level by the control) and the charging bolt.
Canvas PaintBatteryOutline();
Canvas PaintBatteryFill();
Canvas PaintBatteryCharging();

}  // namespace tastrel::skingen
