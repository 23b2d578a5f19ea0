/*
 * Draws the combo box as a rounded colour swatch over its skin, with no caption text, and holds
 * the pressed skin frame while the owner has marked it open; a click only sends notification 2 to
 * the owner.
 */
#include "quorviui/controls/ccolor_combo.h"

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"

namespace quorvi {

CColorCombo::CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MComboBox(parent, id, rect, visible, enabled) {}

void CColorCombo::SetAreaColor(ColorRef colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    Refresh();
}

void CColorCombo::SetIsOpen(BOOL open) {
    if (bool(open) == bool(m_bOpen)) return;
    m_bOpen = open ? 1 : 0;
    Refresh();
}

void CColorCombo::OnClicked() { SendMessage(QN_CLICKED, 0, 0); }

// Being open forces the pressed frame in every state except disabled, so a disabled combo box
// still looks disabled.
int CColorCombo::SkinFrame(int state) const { return m_bOpen && state != kStateDisabled ? kStatePressed : state; }

void CColorCombo::DrawOverSkin(DrawContext& cache, const CRect& slot, int) {
    const CRect area = CaptionBox(slot).Deflate(0, 6);
    cache.FillRoundRect(area.left, area.top, area.Width() - 6, area.Height(), 3, Argb::FromColorRef(m_colour));
    cache.StrokeRoundRect(area.left + 0.5, area.top + 0.5, area.Width() - 7, area.Height() - 1, 3, 1, plain_look::kOutline);
}

}  // namespace quorvi
