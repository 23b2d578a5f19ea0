/*
 * Draws the normal button and then, while the status is non-zero, a filled circle kBadgeSize
 * pixels wide at the top-right of the slot with a bold "1" centred in it. SetUpgradeStatus
 * repaints only when the value changes.
 */
#include "quorviui/controls/upgrade_button.h"

namespace quorvi {

UpgradeButton::UpgradeButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {
    // Overrides the frame size set by the MButton constructor.
    m_nFrameSize = kDefaultFrameSize;
}

void UpgradeButton::SetUpgradeStatus(int status) {
    if (status == m_nStatus) return;
    m_nStatus = status;
    Refresh();
}

void UpgradeButton::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) {
    MButton::RenderState(cache, slot, state, caption, margin);
    if (m_nStatus == 0) return;
    const CRect badge(slot.right - kBadgeSize, slot.top, slot.right, slot.top + kBadgeSize);
    cache.FillEllipse(badge, kBadgeColour);
    StringFormat centred;
    centred.h_align = 1;
    centred.v_align = 4;
    const Font font{GetCaptionFont().family, double(kBadgeFontSize), kFontBold};
    // The badge text follows the button's disabled colour, so it dims with the button.
    DrawString(cache, "1", font, badge, state == kStateDisabled ? kDisabledTextColour : m_textColor, centred);
}

}  // namespace quorvi
