#include "quorviui/keyboard/in_place_edit.h"

#include <utility>

#include "quorviui/core/notifications.h"

namespace quorvi {

BOOL InPlaceEdit::Open(CRect rect, const std::string& text, int index) {
    // Children of a panel are placed in content coordinates, as if nothing were scrolled.
    const CPoint scroll = m_list.GetScrollOffset();
    const CRect placed = rect.Offset(scroll);
    if (!m_pField) {
        m_pField = dynamic_cast<MControlFont*>(m_list.CreateControl("MEdit", m_uFieldId, placed, text.c_str()));
        if (!m_pField) return 0;
    }
    m_nIndex = index;
    m_pField->SetRect(placed);
    m_pField->SetTitle(text.c_str());
    m_pField->SetVisible(1);
    // An edit field opens its editor when it is clicked; the list's children see content coordinates.
    const CPoint inside = placed.CenterPoint();
    m_pField->OnLButtonDown(0, inside);
    m_pField->OnLButtonUp(0, inside);
    return 1;
}

bool InPlaceEdit::Take(UINT id, UINT code, std::optional<Result>& ended) {
    if (!m_pField || id != m_uFieldId) return false;
    if (code == QN_EDITEND && m_nIndex >= 0) {
        ended = Result{std::exchange(m_nIndex, -1), m_pField->GetTitle()};
        // Hidden, not deleted: this notification is still on the field's own stack.
        m_pField->SetVisible(0);
    }
    return true;
}

}  // namespace quorvi
