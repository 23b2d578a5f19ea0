/*
 * Keeps the drop-down's rows as ComboItem records and draws each with an optional icon and an
 * ellipsized caption; a press on a row is remembered, and the click is sent only when the release
 * lands on that same row.
 */
#include "quorviui/controls/ccombo_box_list.h"

#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {

CComboBoxList::CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MItemList(parent, id, rect, visible, enabled) {
    SetCursorEx("hand");
}

int CComboBoxList::AddItem(const std::string& text, LONG data, const std::string& icon, Argb colour) {
    m_items.push_back({text, data, icon, colour});
    RowsChanged();
    return int(m_items.size()) - 1;
}

void CComboBoxList::DelAllItems() {
    m_items.clear();
    RowsChanged();
}

void CComboBoxList::SetCurSel(int index) {
    // An index past the end clears the highlight, while EnsureVisible still gets the index as
    // given.
    Select(index < GetItemCount() ? index : -1);
    EnsureVisible(index);
}

const ComboItem* CComboBoxList::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? &m_items[index] : nullptr;
}

BOOL CComboBoxList::OnControlLButtonDown(UINT, CPoint point) {
    // A disabled list records no press and returns 0, so the following release sends nothing.
    m_nPressed = m_bEnabled ? IndexAt(point) : -1;
    return m_nPressed >= 0 ? 1 : 0;
}

BOOL CComboBoxList::OnControlLButtonUp(UINT, CPoint point) {
    const int pressed = m_nPressed;
    m_nPressed = -1;
    // The press is cleared before this check, so a second release without a new press cannot send
    // the click again.
    if (pressed < 0 || IndexAt(point) != pressed) return 0;
    SendMessage(QN_CLICKED, WPARAM(pressed), kListClick);
    return 1;
}

void CComboBoxList::DrawItem(DrawContext& dc, const CRect& row, int index) {
    const ComboItem& item = m_items[index];
    int left = row.left + kTextInset;
    if (!item.icon.empty() && m_pManager) {
        // The icon is frame 0 of its skin, centred vertically, and the text then starts 6 pixels
        // after it; an icon that fails to load leaves the text at the inset.
        if (const ImgResInfo* icon = m_pManager->AddImgResInfo(item.icon, 1); icon && icon->image) {
            const CRect dest(CPoint(left, row.top + (row.Height() - icon->height) / 2), CSize(icon->frame_width, icon->height));
            dc.DrawImage(*icon->image, 0, dest, icon->FrameRect(0));
            left = dest.right + 6;
        }
    }
    StringFormat format;
    format.v_align = 4;
    format.end_ellipsis = true;
    // An item colour with zero alpha falls back to the list's text colour.
    const Argb colour = item.colour.A() ? item.colour : m_textColor;
    DrawString(dc, item.text, GetCaptionFont(), CRect(left, row.top, row.right - kTextInset, row.bottom), colour, format);
}

}  // namespace quorvi
