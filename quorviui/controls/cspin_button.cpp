/*
 * Adds typing to the spin button. InitControl creates a hidden numeric field over the value area
 * as a child control, and a click there fills and shows it. The field's end-of-edit notification
 * reaches OnBaseMessage, which commits the typed value. Window messages are passed to the field,
 * and its repaint requests go up to this control's owner.
 */
#include "quorviui/controls/cspin_button.h"

#include <algorithm>
#include <string>

#include "quorviui/controls/composite.h"
#include "quorviui/controls/medit_ex.h"
#include "quorviui/core/notifications.h"

namespace quorvi {

CSpinButton::CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MSpinButton(parent, id, rect, visible, enabled) {}

void CSpinButton::InitControl(PaintManager* manager) {
    MSpinButton::InitControl(manager);
    if (!manager) return;
    SetSpinImage(kUpImage, kDownImage);
    // A repeated InitControl keeps the existing field instead of creating a second one.
    if (m_pField) return;
    // Hidden until the number is clicked: idle, the spin button shows its value itself.
    m_pField = new MEditEx(this, kFieldId, FieldRect(), nullptr, 0);
    m_pField->SetManager(manager);
    m_pField->SetNumberOnly(1);
    m_pField->SetTextColor(m_textColor);
    m_pField->SetFontWidth(m_nFontSize);
    AppendControl(m_pField, kControlList);
}

CRect CSpinButton::FieldRect() const { return CRect(m_rect.left, m_rect.top, GetUpRect().left, m_rect.bottom); }

bool CSpinButton::IsTyping() const { return m_pField && m_pField->IsEditShown(); }

void CSpinButton::SetControlRect(CRect rect) {
    MSpinButton::SetControlRect(rect);
    if (m_pField) m_pField->SetRect(FieldRect());
}

void CSpinButton::SetTextColor(Argb colour) {
    MSpinButton::SetTextColor(colour);
    if (m_pField) m_pField->SetTextColor(colour);
}

BOOL CSpinButton::OnControlLButtonDown(UINT flags, CPoint point) {
    // Only clicks on the value area open the field; clicks on the arrows still go to the base spin
    // button.
    if (m_bEnabled && m_pField && FieldRect().PtInRect(point)) {
        OpenField();
        return 1;
    }
    return MSpinButton::OnControlLButtonDown(flags, point);
}

void CSpinButton::OpenField() {
    // The limit is the longer of the two bounds written out: a range of 0 .. 1000 allows 4
    // characters.
    m_pField->SetLimitText(std::max(std::to_string(GetMaxValue()).size(), std::to_string(GetMinValue()).size()));
    m_pField->SetEditText(std::to_string(GetCurValue()).c_str());
    m_pField->SetVisible(1);
    m_pField->ShowEdit();
}

void CSpinButton::CommitField() {
    const std::string typed = m_pField->GetEditText();
    m_pField->SetVisible(0);
    if (typed.empty()) return;
    // Digits only, but possibly more than an int holds.
    long long number = 0;
    // The total is capped at one above the maximum after each digit, so a long string cannot
    // overflow. With maximum 500, "99999" stays at 501 and then clamps to 500.
    for (char c : typed) number = std::min<long long>(number * 10 + (c - '0'), GetMaxValue() + 1LL);
    const int value = int(std::clamp<long long>(number, GetMinValue(), GetMaxValue()));
    // An unchanged value sends no notification.
    if (value == GetCurValue()) return;
    SetCurValue(value);
    SendMessage(QN_SPINCHANGED, 0, 0);
}

LRESULT CSpinButton::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    return m_pField ? m_pField->OnWindowMessage(msg, wparam, lparam) : 0;
}

LRESULT CSpinButton::OnBaseMessage(UINT id, UINT code, WPARAM, LPARAM) {
    // Any other code from the field is dropped here, so the field's notifications never reach the
    // owner.
    if (id == kFieldId && code == QN_EDITEND) CommitField();
    return 0;
}

LRESULT CSpinButton::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    return ForwardChildUpdate(*this, rect, reset, control);
}

}  // namespace quorvi
