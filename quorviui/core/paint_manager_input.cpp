// The window's messages as the control tree sees them: mouse tracking and hover, presses and
// capture, window dragging, the wheel, keys with Tab traversal, and activation changes.

#include "quorviui/core/mcontrol.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/dragdrop/drag_drop.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

CPoint PointOf(LPARAM lparam) { return CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); }
const CPoint kNowhere(-1, -1);

}  // namespace

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* c : m_controls)
            if (c && c->OnWindowMessage(msg, wparam, lparam)) return 0;
    }
    // A drag in progress takes the mouse; drops are turned into pictures for the window.
    if (m_dragDrop && m_dragDrop->OnWindowMessage(msg, wparam, lparam)) return 1;
    const UINT flags = UINT(wparam);
    switch (msg) {
        case WM_PAINT:
            OnPaint();
            return 1;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            if (!info) return 1;
            if (m_minSize.cx > 0) info->ptMinTrackSize.x = m_minSize.cx;
            if (m_minSize.cy > 0) info->ptMinTrackSize.y = m_minSize.cy;
            if (m_maxSize.cx > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_maxSize.cx;
            if (m_maxSize.cy > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_maxSize.cy;
            return 1;
        }
        case WM_CREATE:
        case WM_DESTROY:
        case WM_SIZE:
        case WM_CHAR:
        case WM_MOUSEHOVER:
            return 1;
        case WM_NCDESTROY:
            ReleaseData();
            return 1;
        case WM_NCACTIVATE:
            OnNcActivate(BOOL(wparam));
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return OnKeyDown(UINT(wparam));
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            // Reflected to the child window named in lparam, which handles its own notifications.
            if (lparam != 0) return WindowSystem::Instance().SendMessage(HWND(lparam), msg + WM_REFLECT_OFFSET, wparam, lparam);
            return 0;
        case WM_TIMER:
            OnTimer(UINT(wparam));
            return 0;
        case WM_MOUSEMOVE: return OnMouseMove(flags, PointOf(lparam));
        case WM_LBUTTONDOWN: return OnButtonDown(flags, PointOf(lparam), true);
        case WM_RBUTTONDOWN: return OnButtonDown(flags, PointOf(lparam), false);
        case WM_LBUTTONUP: return OnButtonUp(flags, PointOf(lparam), true);
        case WM_RBUTTONUP: return OnButtonUp(flags, PointOf(lparam), false);
        case WM_LBUTTONDBLCLK: return OnButtonDblClk(flags, PointOf(lparam), true);
        case WM_RBUTTONDBLCLK: return OnButtonDblClk(flags, PointOf(lparam), false);
        case WM_MOUSEWHEEL: return OnMouseWheel(wparam, lparam);
        case WM_MOUSELEAVE: return OnMouseLeave();
        default:
            return 0;
    }
}

bool PaintManager::Accepts(MControl* control, CPoint point, UINT flags) const {
    return control && control->PtInRect(point) && control->OnCheckMouseResponse(flags, point);
}

bool PaintManager::IsCaptionPoint(CPoint point) {
    if (!m_bWndDrag) return false;
    std::lock_guard lock(m_controls.Lock());
    for (MControl* c : m_controls)
        if (c && c->IsVisible() && c->GetResponse() && Accepts(c, point)) return false;
    return true;
}

BOOL PaintManager::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bTracking) {
        m_bTracking = true;
        WindowSystem::Instance().TrackMouseEvent(m_hWnd, TME_HOVER | TME_LEAVE, HOVER_DEFAULT_MS);
    }
    if (m_pHover) {
        // The control that took the left press keeps the mouse until the release, even past its
        // edge: a thumb dragged beyond the end of its track keeps following the pointer.
        const bool inside = Accepts(m_pHover, point, flags);
        if (!inside) ClearTooltip();
        if (inside || m_bLButtonDown) {
            m_pHover->OnMouseMove(flags, point);
            return 1;
        }
    }
    if (m_bLButtonDown) return 1;
    if (!m_bTracking) {
        m_pHover = nullptr;
        return 1;
    }
    std::lock_guard lock(m_controls.Lock());
    MControl* hover = nullptr;
    for (MControl* c : m_controls) {
        if (!c) continue;
        c->OnMouseMove(flags, point);
        if (c->PtInRect(point) && c->GetResponse()) hover = c;
    }
    m_pHover = hover;
    return 1;
}

// The hover follows the pointer's moves, but a move the window never heard of leaves it behind: one
// made while the window was disabled (the window system drops those), or into a window that came up
// under a pointer at rest. A press with no move before it then went to the control the pointer had
// left, which ignored it, and every later press at the same place too. A double click needs none of
// this: the press before it, at the same place, found the control.
void PaintManager::HoverAtPress(UINT flags, CPoint point) {
    // The move it stands for came before the button went down.
    const UINT before_press = flags & ~(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (!m_bLButtonDown && !m_bRButtonDown && !Accepts(m_pHover, point, before_press)) OnMouseMove(before_press, point);
}

BOOL PaintManager::OnMouseLeave() {
    ClearTooltip();
    m_bTracking = false;
    if (!m_bLButtonDown) {
        if (MControl* hover = m_pHover) {
            m_pHover = nullptr;
            hover->OnMouseMove(0, kNowhere);
        }
    }
    return 1;
}

BOOL PaintManager::OnButtonDown(UINT flags, CPoint point, bool left) {
    HoverAtPress(flags, point);
    m_bDblClk = false;
    if (m_pFocus != m_pHover) {
        if (m_pFocus) m_pFocus->SetControlFocus(0);
        m_pFocus = nullptr;
    }
    MControl* hover = m_pHover;
    if (hover && hover->IsVisible() && hover->GetResponse() && Accepts(hover, point, flags)) {
        (left ? m_bLButtonDown : m_bRButtonDown) = true;
        m_pFocus = hover;
        const BOOL handled = left ? hover->OnLButtonDown(flags, point) : hover->OnRButtonDown(flags, point);
        // The control may have gone in its handler; m_pHover is cleared with it.
        if (!m_bCaptured && m_pHover && Accepts(m_pHover, point, flags)) {
            SetCapture();
            return 1;
        }
        if (handled) return 1;
    }
    if (left && m_bWndDrag) {
        ReleaseCapture();
        const CPoint screen = WindowSystem::Instance().ClientToScreen(m_hWnd, point);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return 1;
    }
    return 0;
}

BOOL PaintManager::OnButtonUp(UINT flags, CPoint point, bool left) {
    if (m_bCaptured) ReleaseCapture();
    (left ? m_bLButtonDown : m_bRButtonDown) = false;
    if (MControl* hover = m_pHover; hover && hover->IsVisible() && hover->GetResponse()) {
        const CRect before = hover->GetRect();
        if (left) hover->OnLButtonUp(flags, point);
        else hover->OnRButtonUp(flags, point);
        if (m_pHover == hover && !before.PtInRect(point)) m_pHover = nullptr;
    }
    m_bDblClk = false;
    return 1;
}

BOOL PaintManager::OnButtonDblClk(UINT flags, CPoint point, bool left) {
    m_bDblClk = true;
    if (MControl* hover = m_pHover; hover && hover->IsVisible() && hover->GetResponse()) {
        const CRect before = hover->GetRect();
        if (left) hover->OnLButtonDblClk(flags, point);
        else hover->OnRButtonDblClk(flags, point);
        if (m_pHover == hover && !before.PtInRect(point)) m_pHover = nullptr;
    }
    return 1;
}

BOOL PaintManager::OnMouseWheel(WPARAM wparam, LPARAM lparam) {
    const CPoint point = WindowSystem::Instance().ScreenToClient(m_hWnd, PointOf(lparam));
    const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
    const int notches = delta / WHEEL_DELTA;
    const UINT direction = delta <= 0 ? 1 : 0;
    BOOL handled = 0;
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        if (m_pHover && m_pHover->OnScroll(1, direction, point)) {
            handled = 1;
            continue;
        }
        std::lock_guard lock(m_controls.Lock());
        for (MControl* c : m_controls) {
            if (c && c->OnScroll(1, direction, point)) {
                handled = 1;
                break;
            }
        }
    }
    return handled;
}

BOOL PaintManager::OnKeyDown(UINT vkey) {
    const UINT modifiers = WindowSystem::Instance().GetModifierCode();
    if (m_pHover && m_pHover->OnKeyDown(vkey, 1, modifiers)) return 1;
    std::lock_guard lock(m_controls.Lock());
    for (MControl* c : m_controls)
        if (c && c->OnKeyDown(vkey, 1, modifiers)) break;
    return 1;
}

BOOL PaintManager::PreTranslateMessage(const MSG& msg) {
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.wParam != VK_TAB) return 0;
    const UINT modifiers = WindowSystem::Instance().GetModifierCode();
    MControl* target = nullptr;
    if (modifiers == 0) target = GetNextFocusableControl();
    else if (modifiers == MODIFIER_SHIFT) target = GetPrevFocusableControl();
    if (!target || target == m_pFocus) return 0;
    SetFocusControl(target);
    return 1;
}

void PaintManager::OnNcActivate(BOOL active) {
    m_bActive = active;
    if (!active) {
        m_bTracking = false;
        m_bDblClk = false;
        ReleaseCapture();
        if (MControl* hover = m_pHover) {
            m_pHover = nullptr;
            if (m_bLButtonDown) {
                m_bLButtonDown = false;
                hover->OnLButtonUp(0, kNowhere);
            } else {
                hover->OnMouseMove(0, kNowhere);
            }
        }
        m_bLButtonDown = false;
        HideAirBladderOnDeactivate();
    }
    Invalidate();
}

}  // namespace quorvi
