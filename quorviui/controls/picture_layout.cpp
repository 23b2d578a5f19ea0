#include "quorviui/controls/picture_layout.h"

#include "quorviui/render/mrender.h"

namespace quorvi {

void PictureLayout::SetShowMode(enumShowMode show_mode, int margin) {
    mode = show_mode;
    four_margins = false;
    left = top = right = bottom = margin;
}

void PictureLayout::SetShowModeMID(int l, int t, int r, int b) {
    mode = SHOW_MODE_STRETCH;
    four_margins = true;
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void PictureLayout::Draw(DrawContext& dc, const ImgResInfo& image, const CRect& dest, int state_frame, int time_frame) const {
    if (!image.image || dest.IsRectEmpty()) return;
    const CRect source = image.FrameRect(state_frame);
    if (mode == SHOW_MODE_NORMAL) {
        const CRect natural(dest.TopLeft(), source.Size());
        ClipScope clip(dc, dest);
        dc.DrawImage(*image.image, time_frame, natural, source);
        return;
    }
    // The nine-grid pieces come from the still picture; later frames of an animation are stretched
    // whole, which is how animations are drawn in practice.
    if (time_frame != 0) {
        dc.DrawImage(*image.image, time_frame, dest, source);
        return;
    }
    MRender::DrawImageFrameMID(dc, *image.image, dest, source.left, source.top, source.Width(), source.Height(), left, top,
                               right, bottom);
}

}  // namespace quorvi
