/*
 * Builds the drop-down's one list from the combo box's items, font and selection, passes every
 * notification up to the parent, and tells the combo box when its window is gone whether
 * activation was lost.
 */
#include "quorviui/controls/ccombo_box_wnd.h"

#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/mcombo_box.h"

namespace quorvi {
namespace {

// The list sits inside the window's border, half the padding above and below it.
constexpr int kListInsetX = 1;
constexpr int kListInsetY = MComboBox::kDropDownPadding / 2;

}  // namespace

CComboBoxWnd::CComboBoxWnd(MComboBox* combo) : MPopupWnd(combo), m_pCombo(combo) {
    m_pm.SetBackColor(kBackColor, kBorderColor);
}

void CComboBoxWnd::InitUI(CRect client) {
    auto* list = new CComboBoxList(this, kListId, client.Deflate(kListInsetX, kListInsetY));
    list->SetManager(&m_pm);
    m_pm.AppendControl(list, kControlList);
    m_pList = list;
    // Without a combo box the list stays empty, with its default row height, colour and font.
    if (!m_pCombo) return;
    list->SetItemHeight(MComboBox::kRowHeight);
    list->SetTextColor(m_pCombo->GetTextColor());
    list->SetFont(m_pCombo->GetTextFont(), m_pCombo->GetFontWidth(), m_pCombo->GetFontStyle());
    for (const ComboItem& item : m_pCombo->GetItems()) list->AddItem(item.text, item.data, item.icon, item.colour);
    list->SetCurSel(m_pCombo->GetCurSel());
}

LRESULT CComboBoxWnd::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    return SendMessageToParent(id, code, wparam, lparam);
}

BOOL CComboBoxWnd::OnNcActivate(BOOL active) {
    // Only a loss of activation is recorded, and it is never reset, so OnWindowGone reports
    // whether the window lost activation at any time before it went.
    if (!active) m_bDeactivated = true;
    return MPopupWnd::OnNcActivate(active);
}

void CComboBoxWnd::OnWindowGone() {
    if (m_pCombo) m_pCombo->OnDropDownGone(this, m_bDeactivated);
}

}  // namespace quorvi
