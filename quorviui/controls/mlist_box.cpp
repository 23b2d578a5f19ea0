/*
 * A list box that holds a text, a data value and an image index for each row, drawn by MItemList's
 * row code. Inserting, deleting and swapping keep the selected index on the same item. For
 * renaming in place it creates an MEdit child over the selected row on first use. When that editor
 * sends its end notification, the row takes the editor's text and the list reports the end with
 * the row index.
 */
#include "quorviui/controls/mlist_box.h"

#include <algorithm>
#include <utility>

#include "quorviui/controls/medit.h"
#include "quorviui/core/notifications.h"
#include "quorviui/render/mimage_list.h"

namespace quorvi {

MListBox::MListBox(MObject* parent, UINT id, CRect rect, BOOL visible) : MItemList(parent, id, rect, visible) {}

int MListBox::AddString(const std::string& text, int image) { return InsertString(-1, text, image, 0); }

int MListBox::AddString(const std::string& text, LONG data, int image) { return InsertString(-1, text, image, data); }

int MListBox::InsertString(int index, const std::string& text, int image, LONG data) {
    // -1 appends; any other index up to the count inserts before that row.
    if (index < -1 || index > GetItemCount()) return -1;
    if (index == -1) index = GetItemCount();
    m_items.insert(m_items.begin() + index, ListBoxItem{text, data, image});
    // A selection at or after the insertion point moves down with its item.
    if (m_nSelected >= index) ++m_nSelected;
    RowsChanged();
    UpdateControl(0);
    return index;
}

BOOL MListBox::DeleteItem(int index) {
    if (!IsValid(index)) return 0;
    m_items.erase(m_items.begin() + index);
    if (m_nSelected == index) m_nSelected = -1;
    else if (m_nSelected > index) --m_nSelected;
    // Hover is reset because the rows under the pointer have shifted.
    m_nHover = -1;
    RowsChanged();
    UpdateControl(0);
    return 1;
}

void MListBox::DeleteAllItems() {
    m_items.clear();
    m_nSelected = m_nHover = -1;
    RowsChanged();
    UpdateControl(0);
}

BOOL MListBox::ModifyItemString(int index, const std::string& text) {
    if (!IsValid(index)) return 0;
    m_items[index].text = text;
    UpdateControl(0);
    return 1;
}

BOOL MListBox::SetItemData(int index, LONG data) {
    if (!IsValid(index)) return 0;
    m_items[index].data = data;
    return 1;
}

LONG MListBox::GetItemData(int index) const { return IsValid(index) ? m_items[index].data : 0; }

std::string MListBox::GetItemText(int index) const { return IsValid(index) ? m_items[index].text : std::string(); }

int MListBox::FindString(const std::string& text) const {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ListBoxItem& item) { return item.text == text; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

int MListBox::FindItemData(LONG data) const {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ListBoxItem& item) { return item.data == data; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

BOOL MListBox::SetCurSel(int index) {
    // -1 clears the selection; EnsureVisible ignores it.
    if (index < -1 || index >= GetItemCount()) return 0;
    Select(index);
    EnsureVisible(index);
    return 1;
}

BOOL MListBox::SetCurData(LONG data) {
    const int index = FindItemData(data);
    // Data that is not found returns 0 and leaves the selection unchanged.
    return index >= 0 ? SetCurSel(index) : 0;
}

BOOL MListBox::SwapItem(int a, int b) {
    if (!IsValid(a) || !IsValid(b)) return 0;
    // The selection follows the item it was on.
    std::swap(m_items[a], m_items[b]);
    if (m_nSelected == a) m_nSelected = b;
    else if (m_nSelected == b) m_nSelected = a;
    UpdateControl(0);
    return 1;
}

void MListBox::SetImageList(const MImageList* images) {
    m_pImages = images;
    UpdateControl(0);
}

BOOL MListBox::OnControlLButtonDown(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    Select(index);
    // A press selects the row and notifies with its index; the release is not tracked.
    SendMessage(QN_PRESSED, WPARAM(index), 0);
    return 1;
}

BOOL MListBox::OnControlLButtonDblClk(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    SendMessage(QN_DBLCLK, WPARAM(index), 0);
    return 1;
}

BOOL MListBox::OnControlRButtonUp(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    SendMessage(QN_RCLICK, WPARAM(index), 0);
    return 1;
}

BOOL MListBox::ShowEdit() {
    if (!m_bShowEdit || !IsValid(m_nSelected) || !m_pManager) return 0;
    // The row in content coordinates: children of a panel are placed as if nothing were scrolled.
    const CRect row = GetItemRect(m_nSelected).Offset(GetScrollOffset());
    // Created once, under the fixed id that OnMessage recognises, and kept for later edits.
    if (!m_pEditor) m_pEditor = dynamic_cast<MEdit*>(CreateControl("MEdit", kEditorId, row, nullptr));
    if (!m_pEditor) return 0;
    m_nEditIndex = m_nSelected;
    m_pEditor->SetControlRect(row);
    m_pEditor->SetEditText(m_items[m_nSelected].text.c_str());
    m_pEditor->SetVisible(1);
    m_pEditor->ShowEdit();
    return 1;
}

void MListBox::FinishEdit() {
    // Cleared first, so a later end notification with no edit under way finds no row and does
    // nothing.
    const int index = std::exchange(m_nEditIndex, -1);
    if (!m_pEditor || !IsValid(index)) return;
    m_pEditor->HideEdit();
    // HideEdit stores any text still in the editor before it is read here.
    ModifyItemString(index, m_pEditor->GetEditText());
    // The editor is kept, hidden, for the next edit: this runs inside its own notification.
    m_pEditor->SetVisible(0);
    // The row index travels in lparam.
    SendMessage(QN_EDITEND, 0, index);
}

LRESULT MListBox::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    // Every notification from the editor is handled here and not passed to the base class.
    if (m_pEditor && id == kEditorId) {
        if (code == QN_EDITEND) FinishEdit();
        return 0;
    }
    return MItemList::OnMessage(id, code, wparam, lparam);
}

void MListBox::DrawItem(DrawContext& dc, const CRect& row, int index) {
    const ListBoxItem& item = m_items[index];
    int left = row.left + kTextInset;
    if (m_pImages && item.image >= 0 && item.image < m_pImages->GetImageCount()) {
        // The icon is a square 8 pixels smaller than the row, set 4 pixels from its top; the text
        // starts after it plus the inset.
        const int size = row.Height() - 8;
        m_pImages->DrawItemIcon(dc, CRect(CPoint(left, row.top + 4), CSize(size, size)), item.image);
        left += size + kTextInset;
    }
    StringFormat format;
    format.v_align = 4;
    format.end_ellipsis = true;
    DrawString(dc, item.text, GetCaptionFont(), CRect(left, row.top, row.right - kTextInset, row.bottom),
               m_bEnabled ? m_textColor : kDisabledTextColour, format);
}

}  // namespace quorvi
