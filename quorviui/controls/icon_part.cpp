/*
 * Holds an image from the window's image cache and a state index for a field's right-end button.
 * Load attaches the image, Rect places it, SetState and Track change the state, and Draw picks the
 * frame that matches the state.
 */
#include "quorviui/controls/icon_part.h"

#include <algorithm>

#include "quorviui/core/paint_manager.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {

BOOL IconPart::Load(PaintManager* manager, const char* path, int count) {
    if (!manager || !path || count <= 0) return 0;
    const ImgResInfo* image = manager->AddImgResInfo(path, count);
    if (!image) return 0;
    image_ = image;
    return 1;
}

CRect IconPart::Rect(const CRect& field, int inset) const {
    if (!image_) return CRect();
    const CSize size(image_->frame_width, image_->height);
    // The right edge sits `inset` pixels from the field's right, and the image is centred
    // vertically, e.g. a 16-high image in a 30-high field starts 7 pixels below the top.
    return CRect(CPoint(field.right - inset - size.cx, field.top + (field.Height() - size.cy) / 2), size);
}

bool IconPart::SetState(int state) {
    if (state == state_) return false;
    state_ = state;
    return true;
}

bool IconPart::Track(bool over) {
    // A pressed part keeps its state while the pointer moves, until SetState changes it.
    if (state_ == kPressed) return false;
    return SetState(over ? kHover : kNormal);
}

void IconPart::Draw(DrawContext& dc, const CRect& rect) const {
    if (!image_ || !image_->image) return;
    // An image with fewer frames than states draws its last frame for the higher states.
    dc.DrawImage(*image_->image, 0, rect, image_->FrameRect(std::min(state_, image_->frame_count - 1)));
}

}  // namespace quorvi
