/*
 * Routes the button's tooltip text either to the window's plain tooltip or, in a balloon mode, to
 * a balloon below the button's centre. Hovering, pressing, or pointer moves while disabled open it
 * according to the mode, and leaving the button closes it in any mode.
 */
#include "quorviui/controls/cimage_button.h"

#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

CImageButton::CImageButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CImageButton::~CImageButton() { ShowBalloon(false); }

void CImageButton::SetTooltip(const std::string& text) {
    m_strBalloon = text;
    // With a balloon the window's plain tooltip stays out of the way.
    MControl::SetTooltip(m_airBladderMode == AIRBLADDER_MODE_NONE ? text : std::string());
}

void CImageButton::SetAirBladderMode(AIRBLADDER_MODE mode) {
    if (mode == m_airBladderMode) return;
    // The open balloon closes before the mode changes, and the text is then applied again so the
    // plain tooltip matches the new mode.
    ShowBalloon(false);
    m_airBladderMode = mode;
    SetTooltip(m_strBalloon);
}

BOOL CImageButton::OnControlMouseMove(UINT flags, CPoint point) {
    // A disabled button still sees the pointer, which is when this mode explains it.
    if (!m_bEnabled && m_airBladderMode == AIRBLADDER_MODE_DISABLED) ShowBalloon(m_rect.PtInRect(point));
    return MButton::OnControlMouseMove(flags, point);
}

void CImageButton::OnPressed() {
    if (m_airBladderMode == AIRBLADDER_MODE_PRESS) ShowBalloon(true);
    MButton::OnPressed();
}

void CImageButton::OnHoverChanged(bool inside) {
    if (m_airBladderMode == AIRBLADDER_MODE_HOVER) ShowBalloon(inside);
    else if (!inside) ShowBalloon(false);
}

void CImageButton::ShowBalloon(bool show) {
    // Without a manager, or when the balloon is already in the asked state, nothing happens; an
    // empty text never opens a balloon.
    if (!m_pManager || show == m_bBalloonShown) return;
    if (show && m_strBalloon.empty()) return;
    m_bBalloonShown = show;
    if (!show) {
        m_pManager->ShowAirBladder(0, int(m_uID));
        return;
    }
    const HWND hwnd = m_pManager->GetPaintWindow();
    const CPoint below = WindowSystem::Instance().ClientToScreen(hwnd, CPoint(m_rect.CenterPoint().x, m_rect.bottom));
    m_pManager->SetAirBladderMsg(m_strBalloon, below, AIRBLADDER_TYPE_TOP, m_airBladderMode);
    m_pManager->ShowAirBladder(1, int(m_uID));
}

}  // namespace quorvi
