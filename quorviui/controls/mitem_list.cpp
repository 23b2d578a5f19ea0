/*
 * Geometry, hit testing and drawing for a list of equal-height rows that a panel's vertical bar
 * scrolls. Row positions subtract the scroll offset and IndexAt adds it back. RowsChanged keeps
 * the panel's content height, and the selection and hover indices, in step with the row count.
 * Subclasses supply the count and draw each row.
 */
#include "quorviui/controls/mitem_list.h"

#include <algorithm>

#include "quorviui/core/manager.h"

namespace quorvi {
namespace {

// The hover highlight is the selection colour, fainter.
Argb Fainter(Argb colour) { return Argb((colour.value & 0x00FFFFFF) | 0x70000000); }

}  // namespace

// The hover colour is derived once, here; a later SetSelectColor does not change it.
MItemList::MItemList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPanel(parent, id, rect, visible, enabled),
      m_selectColor(Manager::GetSelectColor()),
      m_hoverColor(Fainter(Manager::GetSelectColor())) {}

void MItemList::SetItemHeight(int height) {
    // Heights of zero or less are ignored.
    if (height <= 0 || height == m_nItemHeight) return;
    m_nItemHeight = height;
    RowsChanged();
}

void MItemList::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    // The rows are this list's content: it sets the content height again itself.
    RowsChanged();
}

void MItemList::RowsChanged() {
    const int count = GetItemCount();
    if (m_nSelected >= count) m_nSelected = -1;
    if (m_nHover >= count) m_nHover = -1;
    SetVirtualHeight(GetListHeight());
}

CRect MItemList::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) return CRect();
    // With a row height of 30 and a scroll of 45, row 2 starts 60 - 45 = 15 pixels below the
    // list's top.
    const int top = m_rect.top + index * m_nItemHeight - GetScrollOffset().y;
    return CRect(m_rect.left, top, m_rect.right, top + m_nItemHeight);
}

int MItemList::IndexAt(CPoint point) const {
    if (!m_rect.PtInRect(point) || m_nItemHeight <= 0) return -1;
    // With a scroll of 45, a point 10 pixels below the top falls in row (10 + 45) / 30 = 1.
    const int index = (point.y - m_rect.top + GetScrollOffset().y) / m_nItemHeight;
    return index < GetItemCount() ? index : -1;
}

void MItemList::EnsureVisible(int index) {
    if (index < 0 || index >= GetItemCount() || !ScrollsVertically()) return;
    const int top = index * m_nItemHeight, offset = GetScrollOffset().y;
    int wanted = offset;
    // Rows 30 high in a 100-high view at offset 0: row 4 spans 120..150, so the offset becomes 150
    // - 100 = 50. A row already in view keeps the offset.
    if (top < offset) wanted = top;
    else if (top + m_nItemHeight > offset + m_rect.Height()) wanted = top + m_nItemHeight - m_rect.Height();
    // The bar's range is the hidden height, so positions are pixels.
    if (GetScrollVertical()->SetScrollCurrentPos(wanted)) UpdateControl(1);
}

bool MItemList::Select(int index) {
    // -1 clears the selection; selecting the current row returns false and does not repaint.
    // Nothing is notified.
    if (index < -1 || index >= GetItemCount() || index == m_nSelected) return false;
    m_nSelected = index;
    UpdateControl(0);
    return true;
}

BOOL MItemList::OnControlMouseMove(UINT, CPoint point) {
    const int hover = m_bEnabled ? IndexAt(point) : -1;
    if (hover != m_nHover) {
        m_nHover = hover;
        UpdateControl(0);
    }
    // Reports the move as handled only when it is over a row.
    return hover >= 0 ? 1 : 0;
}

void MItemList::DrawControl(DrawContext& dc, CRect clip) {
    const CRect visible = m_rect.Intersect(clip);
    if (visible.IsRectEmpty() || m_nItemHeight <= 0) return;
    ClipScope scope(dc, visible);
    const int offset = GetScrollOffset().y;
    const int first = std::max(0, (visible.top - m_rect.top + offset) / m_nItemHeight);
    // bottom - 1, because a rectangle's bottom edge lies outside it; below, the selection colour
    // wins over hover on the same row.
    const int last = std::min(GetItemCount() - 1, (visible.bottom - 1 - m_rect.top + offset) / m_nItemHeight);
    for (int i = first; i <= last; ++i) {
        const CRect row = GetItemRect(i);
        if (i == m_nSelected) dc.FillRect(row, m_selectColor);
        else if (i == m_nHover) dc.FillRect(row, m_hoverColor);
        DrawItem(dc, row, i);
    }
}

}  // namespace quorvi
