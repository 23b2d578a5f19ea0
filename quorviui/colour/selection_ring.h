#pragma once
// The small ring that marks a picked point on the colour wheel and the palette field: an 8 x 8
// circle in light grey-white with a darker copy one pixel right and down, visible on any colour.

#include "quorviui/render/draw_context.h"

namespace quorvi {

inline constexpr int kSelectionRingSize = 8;

// Draws the ring in the 8 x 8 square whose top-left corner is `top_left`.
inline void DrawSelectionRing(DrawContext& dc, CPoint top_left) {
    constexpr double kRadius = kSelectionRingSize / 2.0;
    // Half-pixel offsets put the 1-pixel lines on pixel centres, so they stay sharp.
    dc.StrokeRoundRect(top_left.x + 0.5, top_left.y + 0.5, kSelectionRingSize, kSelectionRingSize, kRadius, 1,
                       Argb(0xFEFFFFFF));
    dc.StrokeRoundRect(top_left.x + 1.5, top_left.y + 1.5, kSelectionRingSize, kSelectionRingSize, kRadius, 1,
                       Argb(0xFE808080));
}

}  // namespace quorvi
