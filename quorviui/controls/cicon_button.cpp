/*
 * Every check change goes through SetCheckLook, which stores and repaints only on a real change;
 * SetCheck and ResetGroupCheck walk the button's group, and a click on a grouped button checks it
 * before the base click handling runs. The tip joins its non-empty lines and appears as a balloon
 * below the button's centre while hovered, keyed by the control's id.
 */
#include "quorviui/controls/cicon_button.h"

#include "quorviui/controls/control_group.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/air_bladder_types.h"

namespace quorvi {

CIconButton::CIconButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

// Hides a tip still on show so the balloon does not outlive the button.
CIconButton::~CIconButton() { SetShowTips(0); }

void CIconButton::SetCheckLook(BOOL check) {
    if (bool(check) == bool(m_bCheck)) return;
    m_bCheck = check ? 1 : 0;
    Refresh();
}

void CIconButton::SetCheck(BOOL check) {
    if (check) {
        // Only checking clears the group; unchecking touches this button alone.
        ForEachGroupMember(*this, [this](CIconButton& member) {
            if (&member != this) member.SetCheckLook(0);
        });
    }
    SetCheckLook(check);
}

void CIconButton::ResetGroupCheck() {
    ForEachGroupMember(*this, [](CIconButton& member) { member.SetCheckLook(0); });
}

void CIconButton::SetDownState(BOOL down) {
    if (bool(down) == bool(m_bDown)) return;
    m_bDown = down ? 1 : 0;
    Refresh();
}

int CIconButton::SkinFrame(int state) const {
    // Disabled still draws as disabled, even when checked or held down.
    if (state != kStateDisabled && (m_bCheck || m_bDown)) return kStatePressed;
    return state;
}

void CIconButton::OnClicked() {
    // Buttons of a group behave like radio buttons: a click selects this one.
    if (!m_strGroup.empty()) SetCheck(1);
    MButton::OnClicked();
}

void CIconButton::SetTips(const std::string& title, const std::string& line1, const std::string& line2) {
    m_tips[0] = title;
    m_tips[1] = line1;
    m_tips[2] = line2;
    m_bTips = 1;
}

void CIconButton::SetTips(BOOL enable) {
    m_bTips = enable ? 1 : 0;
    if (!enable) SetShowTips(0);
}

std::string CIconButton::TipText() const {
    std::string text;
    // Empty lines are dropped with their separators: a title and line2 alone give "title\nline2".
    for (const std::string& line : m_tips) {
        if (line.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

void CIconButton::SetShowTips(BOOL show) {
    // Repeated show or hide calls do nothing, and without a manager nothing happens at all.
    if (!m_pManager || bool(show) == m_bTipShown) return;
    const std::string text = TipText();
    // A show with tips off or all lines empty is refused and leaves m_bTipShown false, so the next
    // hover tries again.
    if (show && (!m_bTips || text.empty())) return;
    m_bTipShown = show;
    if (!show) {
        m_pManager->ShowAirBladder(0, int(m_uID));
        return;
    }
    const HWND hwnd = m_pManager->GetPaintWindow();
    const CPoint below = WindowSystem::Instance().ClientToScreen(hwnd, CPoint(m_rect.CenterPoint().x, m_rect.bottom));
    m_pManager->SetAirBladderMsg(text, below, AIRBLADDER_TYPE_TOP, AIRBLADDER_MODE_HOVER);
    m_pManager->ShowAirBladder(1, int(m_uID));
}

void CIconButton::OnHoverChanged(bool inside) { SetShowTips(inside ? 1 : 0); }

}  // namespace quorvi
