/*
 * Draws MEditEx's frame where no skin is given: a rounded outline coloured by the visual state
 * (disabled, pressed, hover or normal), filled one pixel inside with the field colour.
 */
#include "quorviui/controls/medit_ex.h"

#include "quorviui/controls/plain_look.h"

namespace quorvi {

MEditEx::MEditEx(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled)
    : MEdit(parent, id, rect, text, visible, enabled) {}

void MEditEx::DrawPlainFrame(DrawContext& cache, const CRect& slot, int state) {
    const ColorRef back = GetEditBKColor();
    // kNoColor means no edit background was chosen, so the plain look's field colour is used.
    const Argb field = back == kNoColor ? plain_look::kField : Argb::FromColorRef(back);
    const Argb outline = state == kStateDisabled  ? kDisabledTextColour
                         : state == kStatePressed ? plain_look::kAccent
                         : state == kStateHover   ? plain_look::kOutlineHover
                                                  : plain_look::kOutline;
    cache.FillRoundRect(slot.left, slot.top, slot.Width(), slot.Height(), 3, outline);
    // A radius of 2 inside the radius-3 outline keeps the 1-pixel border even at the corners.
    cache.FillRoundRect(slot.left + 1, slot.top + 1, slot.Width() - 2, slot.Height() - 2, 2, field);
}

}  // namespace quorvi
