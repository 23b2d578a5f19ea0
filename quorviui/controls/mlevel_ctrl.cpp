/*
 * A clickable level bar. Cell geometry comes from the size of the range. A press and a release
 * inside the bar set the value of the cell hit, and drawing lights every cell from min up to the
 * value.
 */
#include "quorviui/controls/mlevel_ctrl.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"

namespace quorvi {

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    SetCursorEx("hand");
}

int MLevelCtrl::SetLevelValue(int value) {
    value = std::clamp(value, m_nMin, m_nMax);
    // Refreshes only when the clamped value differs from the current one.
    if (value != m_nValue) {
        m_nValue = value;
        Refresh();
    }
    return m_nValue;
}

BOOL MLevelCtrl::SetRangeValue(int min, int max) {
    if (min > max) return 0;
    m_nMin = min;
    m_nMax = max;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    Refresh();
    return 1;
}

CRect MLevelCtrl::GetCellRect(int index) const {
    const int cells = GetCellCount();
    // The width leaves room for one gap per cell: 160 pixels and 16 cells give (160 - 80) / 16 =
    // 5. It never goes below 1.
    const int width = std::max(1, (m_rect.Width() - cells * kGap) / cells);
    const int left = m_rect.left + index * (width + kGap);
    return CRect(left, m_rect.top, left + width, m_rect.top + kCellHeight);
}

int MLevelCtrl::ValueAt(CPoint point) const {
    for (int i = 0; i < GetCellCount(); ++i)
        if (GetCellRect(i).PtInRect(point)) return m_nMin + i;
    return -1;
}

BOOL MLevelCtrl::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    m_bPressed = true;
    return 1;
}

BOOL MLevelCtrl::OnControlLButtonUp(UINT, CPoint point) {
    const bool was_pressed = m_bPressed;
    m_bPressed = false;
    // Both the press and the release must land on the bar; the flag is cleared on every release.
    if (!m_bEnabled || !was_pressed || !m_rect.PtInRect(point)) return 0;
    const int value = ValueAt(point);
    // A release between cells or on the current value is taken but sends nothing.
    if (value < 0 || value == m_nValue) return 1;
    SetLevelValue(value);
    SendMessage(QN_CLICKED, WPARAM(m_nValue), 0);
    return 1;
}

void MLevelCtrl::DrawControl(DrawContext& dc, CRect) {
    for (int i = 0; i < GetCellCount(); ++i) {
        const CRect cell = GetCellRect(i);
        const bool lit = m_nMin + i <= m_nValue;
        Argb colour = lit ? plain_look::kAccent : plain_look::kTrack;
        // On a disabled bar, lit cells take the outline colour instead of the accent.
        if (!m_bEnabled && lit) colour = plain_look::kOutline;
        dc.FillRoundRect(cell.left, cell.top, cell.Width(), cell.Height(), 2, colour);
    }
}

}  // namespace quorvi
