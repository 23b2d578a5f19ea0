#pragma once
// How a picture fills its rectangle: at its natural size from the top-left corner, or stretched by
// the nine-grid rule with one margin on every side or four separate margins.

#include "quorviui/render/draw_context.h"
#include "quorviui/render/image_cache.h"

namespace quorvi {

enum enumShowMode { SHOW_MODE_NORMAL = 0, SHOW_MODE_STRETCH = 1 };

struct PictureLayout {
    enumShowMode mode = SHOW_MODE_NORMAL;
    bool four_margins = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    void SetShowMode(enumShowMode show_mode, int margin);
    void SetShowModeMID(int l, int t, int r, int b);
    // Draws state frame `state_frame` of the skin image, time frame `time_frame` of an animation.
    void Draw(DrawContext& dc, const ImgResInfo& image, const CRect& dest, int state_frame = 0, int time_frame = 0) const;
};

}  // namespace quorvi
