#pragma once
// The drop shadow's picture: a premultiplied ARGB silhouette of a rectangular window, grown by the
// shadow size, solid at `darkness` in its core and fading to nothing across a band `sharpness`
// pixels wide at its edge.

#include "quorviui/base/colour.h"
#include "quorviui/render/surface.h"

namespace quorvi {

struct ShadowParams {
    int size = 0;        // -35 .. 35: how far the silhouette reaches past the window
    int sharpness = 5;   // 0 .. 35: width of the fading band
    int darkness = 150;  // 0 .. 255: alpha of the core
    ColorRef colour;     // 0 = black
};

// The bitmap for a window of `window_size`: (width + 2 * size) x (height + 2 * size); empty when
// that has no area.
Surface MakeShadow(CSize window_size, const ShadowParams& params);

}  // namespace quorvi
