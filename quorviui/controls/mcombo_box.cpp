/*
 * Implements the combo box on top of the button. It keeps an item list and a current index, draws
 * the current item's text as the caption over a four-margin nine-grid skin, and opens a
 * CComboBoxWnd drop-down on click. The combo and its drop-down point at each other. The combo
 * holds m_pDropDown and detaches it before destroying it. The window reports its end through
 * OnDropDownGone, which clears the pointer and notes when activation was lost. A choice made in
 * the list comes back through OnBaseMessage, which selects the item, closes the drop-down and
 * sends notification 2 with the index.
 */
#include "quorviui/controls/mcombo_box.h"

#include <algorithm>
#include <utility>

#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

constexpr int kTextLeft = 10;

}  // namespace

MComboBox::MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, nullptr, visible, enabled) {}

MComboBox::~MComboBox() {
    // The open window is detached from the combo and then destroyed, because the combo is going
    // away.
    if (CComboBoxWnd* drop_down = std::exchange(m_pDropDown, nullptr)) {
        drop_down->DetachCombo();
        drop_down->DestroyWindow();
    }
}

int MComboBox::AddItem(const std::string& text, LONG data, const std::string& icon, Argb colour) {
    return InsertItem(-1, text, data, icon, colour);
}

int MComboBox::InsertItem(int index, const std::string& text, LONG data, const std::string& icon, Argb colour) {
    // Valid positions run from 0 up to the item count, which inserts at the end; -1 means append.
    if (index < -1 || index > GetItemCount()) return -1;
    if (index == -1) index = GetItemCount();
    m_items.insert(m_items.begin() + index, ComboItem{text, data, icon, colour});
    // The selection moves with its item when the new item goes at or before it, e.g. with
    // selection 2, inserting at 1 makes the selection 3.
    if (m_nCurSel >= index) ++m_nCurSel;
    return index;
}

BOOL MComboBox::DeleteItem(int index) {
    if (!IsValid(index)) return 0;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item leaves nothing selected and redraws the caption; deleting an item
    // before it only shifts the index down.
    if (m_nCurSel == index) {
        m_nCurSel = -1;
        Refresh();
    } else if (m_nCurSel > index) {
        --m_nCurSel;
    }
    return 1;
}

void MComboBox::DelAllItems() {
    m_items.clear();
    m_nCurSel = -1;
    Refresh();
}

BOOL MComboBox::SetItemText(int index, const std::string& text) {
    if (!IsValid(index)) return 0;
    m_items[index].text = text;
    // Only the selected item's text is shown, so only a change to that item redraws.
    if (index == m_nCurSel) Refresh();
    return 1;
}

BOOL MComboBox::SetItemData(int index, LONG data) {
    if (!IsValid(index)) return 0;
    m_items[index].data = data;
    return 1;
}

LONG MComboBox::GetItemData(int index) const { return IsValid(index) ? m_items[index].data : 0; }

int MComboBox::FindData(LONG data) const {
    auto it = std::find_if(m_items.begin(), m_items.end(), [data](const ComboItem& item) { return item.data == data; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

int MComboBox::SelectData(LONG data) {
    const int index = FindData(data);
    if (index >= 0) SetCurSel(index);
    return index;
}

BOOL MComboBox::SetCurSel(int index) {
    // -1 is accepted and clears the selection; Refresh runs only when the index really changes.
    if (index < -1 || index >= GetItemCount()) return 0;
    if (index != m_nCurSel) {
        m_nCurSel = index;
        Refresh();
    }
    return 1;
}

void MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    Refresh();
}

void MComboBox::SetScrollResID(UINT vertical_id, UINT horizontal_id) {
    m_scrollVID = vertical_id;
    m_scrollHID = horizontal_id;
}

CRect MComboBox::GetDropDownRect() const {
    WindowSystem& ws = WindowSystem::Instance();
    const HWND hwnd = m_pManager ? m_pManager->GetPaintWindow() : 0;
    // The height is capped at five rows, e.g. 8 items give 5 × 30 + 12 = 162 pixels, and 2 items
    // give 72.
    const int height = std::min(GetItemCount(), kMaxRows) * kRowHeight + kDropDownPadding;
    const CSize size(m_rect.Width() - kDropDownNarrower, height);
    const CPoint below = ws.ClientToScreen(hwnd, CPoint(m_rect.left + kDropDownLeftInset, m_rect.bottom));
    const CRect work = ws.GetWorkArea(hwnd);
    // When the list would run past the bottom of the work area, it is placed so that its bottom
    // meets the field's top instead.
    if (below.y + height > work.bottom) {
        const CPoint above = ws.ClientToScreen(hwnd, CPoint(m_rect.left + kDropDownLeftInset, m_rect.top - height));
        return CRect(above, size);
    }
    return CRect(below, size);
}

BOOL MComboBox::ShowDropDown() {
    if (!m_pManager) return 0;
    // Any drop-down still open is detached and destroyed before the new one is made, so
    // m_pDropDown tracks only the newest.
    if (CComboBoxWnd* open = std::exchange(m_pDropDown, nullptr)) {
        open->DetachCombo();
        open->DestroyWindow();
    }
    auto* drop_down = new CComboBoxWnd(this);
    // The window is set to delete itself and to close when it loses activation.
    drop_down->SetAutoDelete(true);
    drop_down->SetCloseOnDeactivate(true);
    // Scroll images set on the combo take priority; a zero ID falls back to the window's defaults.
    drop_down->SetScrollResID(m_scrollVID ? m_scrollVID : m_pManager->GetScrollVID(),
                              m_scrollHID ? m_scrollHID : m_pManager->GetScrollHID());
    m_pDropDown = drop_down;
    if (!drop_down->Create(m_pManager->GetPaintWindow(), "ComboWnd", CComboBoxWnd::kStyle, WS_EX_TOOLWINDOW,
                           GetDropDownRect())) {
        // No window was made, so nothing will delete it.
        m_pDropDown = nullptr;
        drop_down->SetAutoDelete(false);
        delete drop_down;
        return 0;
    }
    return 1;
}

void MComboBox::CloseDropDown() {
    if (m_pDropDown) m_pDropDown->CloseWindow();
}

void MComboBox::OnDropDownGone(CComboBoxWnd* drop_down, bool deactivated) {
    // A report from a drop-down that was already replaced is ignored, so the pointer to the
    // current one is kept.
    if (drop_down != m_pDropDown) return;
    m_pDropDown = nullptr;
    // The time is kept for the reopen guard in OnControlLButtonDown.
    if (deactivated) m_deactivatedAtMs = WindowSystem::Instance().NowMs();
}

BOOL MComboBox::OnControlLButtonDown(UINT flags, CPoint point) {
    // A press while the drop-down is open (or has just closed because the press took activation
    // from it) closes it; the click that follows must not open it again.
    m_bSuppressOpen = m_pDropDown || (m_deactivatedAtMs && WindowSystem::Instance().NowMs() - *m_deactivatedAtMs < kReopenGuardMs);
    CloseDropDown();
    return MButton::OnControlLButtonDown(flags, point);
}

void MComboBox::OnClicked() {
    // The flag is used once and then cleared, so the next click opens the drop-down normally.
    if (!m_bSuppressOpen) ShowDropDown();
    m_bSuppressOpen = false;
}

LRESULT MComboBox::OnBaseMessage(UINT, UINT code, WPARAM wparam, LPARAM lparam) {
    // Only list clicks coming from the drop-down are handled; any other code returns 0.
    if (code != QN_CLICKED || lparam != CComboBoxList::kListClick) return 0;
    const int index = int(wparam);
    if (!IsValid(index)) return 0;
    SetCurSel(index);
    CloseDropDown();
    SendMessage(QN_CLICKED, WPARAM(index), 0);
    return 1;
}

std::string MComboBox::GetCaptionText() const { return IsValid(m_nCurSel) ? m_items[m_nCurSel].text : std::string(); }

StringFormat MComboBox::GetCaptionFormat() const {
    StringFormat format = MButton::GetCaptionFormat();
    // The caption uses h_align 0 and is cut with an ellipsis when it does not fit.
    format.h_align = 0;
    format.end_ellipsis = true;
    return format;
}

CRect MComboBox::CaptionBox(const CRect& slot) const {
    if (!m_textRect.IsRectEmpty()) return m_textRect.Offset(slot.TopLeft());
    // The caption starts 10 pixels in and stops at the right nine-grid margin, which is 30 by
    // default.
    return CRect(slot.left + kTextLeft, slot.top, slot.right - m_margins[2], slot.bottom);
}

void MComboBox::DrawSkin(DrawContext& cache, const CRect& slot, int frame, int) {
    if (!m_image || !m_image->image) return;
    const CRect source = m_image->FrameRect(frame);
    // The margin argument is ignored; the combo's own four margins stretch the skin.
    MRender::DrawImageFrameMID(cache, *m_image->image, slot, source.left, source.top, source.Width(), source.Height(),
                               m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
}

}  // namespace quorvi
