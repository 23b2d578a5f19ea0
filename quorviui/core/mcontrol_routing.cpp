// Input routing inside a control tree: which child gets a mouse move, a press, the wheel, a key or
// a timer step. The window hands input to its top-level controls; each control passes it on here.

#include <mutex>

#include "quorviui/core/mcontrol.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {

// Hidden or non-responding controls ignore moves. The current mouse child is tried first, then the
// control itself, then every child.
BOOL MControl::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bVisible || !m_bResponse) return 0;
    const CPoint window_point = point;
    // point may be turned into content coordinates, while window_point is kept for the control's
    // own rectangle and for scroll bars.
    OnMousePointChange(point);
    auto point_for = [&](const MControl* child) { return SeesWindowPoint(child) ? window_point : point; };

    MControl* const previous = m_pMouseChild;
    if (m_pMouseChild) {
        MControl* child = m_pMouseChild;
        const CPoint p = point_for(child);
        // The move stays with the current child while the pointer is still over it and the child
        // accepts it.
        if (child->PtInRect(p) && child->OnCheckMouseResponse(flags, p)) return child->OnMouseMove(flags, p);
        // A press captures the child that got it, even while the pointer is outside.
        if (m_bPressedInside) return child->OnMouseMove(flags, p);
    }
    // Reached when there was no mouse child, or when the pointer left it without a press, so hit
    // testing starts over.
    m_pMouseChild = nullptr;

    // The tooltip is set only when the window is not already showing this control's id, so moving
    // inside the control does not set it again.
    if (!m_strTooltip.empty() && m_rect.PtInRect(window_point) && OnCheckMouseResponse(flags, window_point) && m_pManager &&
        m_pManager->GetTooltipCtrlID() != m_uID) {
        m_pManager->SetTooltip(m_strTooltip, m_rect, m_uID);
    }
    OnControlSetCursor(flags, window_point);
    BOOL result = OnControlMouseMove(flags, window_point);
    // m_bMouseOutside is updated only after SetTrackInside enabled tracking.
    if (m_bTrackInside) m_bMouseOutside = m_rect.PtInRect(window_point) ? 0 : 1;
    // During a press, other children get no moves; only a captured child (handled above) does.
    if (m_bPressedInside) return result;

    {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls) {
            if (!child) continue;
            const CPoint p = point_for(child);
            // Every child sees the move. The mouse child becomes the last child that both handled
            // it and lies under the pointer.
            if (child->OnMouseMove(flags, p)) {
                result = 1;
                if (child->PtInRect(p)) m_pMouseChild = child;
            }
        }
    }
    // Returns 1 when there was a mouse child before or there is one now, so a move that leaves a
    // child still counts as handled.
    return (m_pMouseChild || previous) ? 1 : result;
}

BOOL MControl::ButtonDown(UINT flags, CPoint point, bool left) {
    if (!m_bVisible || !m_bResponse) return 0;
    const CPoint window_point = point;
    OnMousePointChange(point);
    auto point_for = [&](const MControl* child) { return SeesWindowPoint(child) ? window_point : point; };
    // Recorded from the window point; OnMouseMove uses it to keep the captured child until
    // ButtonUp.
    m_bPressedInside = m_rect.PtInRect(window_point) ? 1 : 0;
    {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls) {
            // Later children lie on top, so the last one under the pointer wins.
            if (child && child->PtInRect(point_for(child)) && child->m_bVisible && child->m_bEnabled && child->m_bResponse)
                m_pMouseChild = child;
        }
    }
    if (MControl* child = m_pMouseChild) {
        const CPoint p = point_for(child);
        return left ? child->OnLButtonDown(flags, p) : child->OnRButtonDown(flags, p);
    }
    // A press that lands on the control itself, not on a child, gives it focus in the window.
    if (m_pManager) m_pManager->SetFocusControl(this);
    return left ? OnControlLButtonDown(flags, window_point) : OnControlRButtonDown(flags, window_point);
}

BOOL MControl::ButtonUp(UINT flags, CPoint point, bool left) {
    // There is no visibility check, so a release always ends the press. It is sent to the child
    // that got the press.
    const CPoint window_point = point;
    OnMousePointChange(point);
    m_bPressedInside = 0;
    if (MControl* child = m_pMouseChild) {
        const CPoint p = SeesWindowPoint(child) ? window_point : point;
        return left ? child->OnLButtonUp(flags, p) : child->OnRButtonUp(flags, p);
    }
    return left ? OnControlLButtonUp(flags, window_point) : OnControlRButtonUp(flags, window_point);
}

BOOL MControl::OnLButtonDown(UINT flags, CPoint point) { return ButtonDown(flags, point, true); }
BOOL MControl::OnRButtonDown(UINT flags, CPoint point) { return ButtonDown(flags, point, false); }
BOOL MControl::OnLButtonUp(UINT flags, CPoint point) { return ButtonUp(flags, point, true); }
BOOL MControl::OnRButtonUp(UINT flags, CPoint point) { return ButtonUp(flags, point, false); }

BOOL MControl::ButtonDblClk(UINT flags, CPoint point, bool left) {
    const CPoint window_point = point;
    OnMousePointChange(point);
    m_bPressedInside = 0;
    if (MControl* child = m_pMouseChild) {
        const CPoint p = SeesWindowPoint(child) ? window_point : point;
        BOOL handled = left ? child->OnLButtonDblClk(flags, p) : child->OnRButtonDblClk(flags, p);
        // A child that takes no double clicks gets the second press as a press.
        if (!handled && !child->m_bDblClk) handled = left ? child->OnLButtonDown(flags, p) : child->OnRButtonDown(flags, p);
        return handled;
    }
    // A control that takes no double clicks treats the second click as a new press.
    if (!m_bDblClk) return left ? OnControlLButtonDown(flags, window_point) : OnControlRButtonDown(flags, window_point);
    if (!left) return OnControlRButtonDblClk(flags, window_point);
    // Notifies only when SetNotifyDblClk enabled it and the point is inside. The point is passed
    // by address and lives only for the duration of the call.
    if (m_bNotifyDblClk && m_rect.PtInRect(window_point)) {
        CPoint where = window_point;
        SendMessage(QN_DBLCLK, flags, LPARAM(&where));
    }
    return OnControlLButtonDblClk(flags, window_point);
}

BOOL MControl::OnLButtonDblClk(UINT flags, CPoint point) { return ButtonDblClk(flags, point, true); }
BOOL MControl::OnRButtonDblClk(UINT flags, CPoint point) { return ButtonDblClk(flags, point, false); }

BOOL MControl::OnScroll(int bar, UINT direction, CPoint point) {
    // Unlike mouse moves, the wheel also requires the control to be enabled.
    if (!m_bVisible || !m_bResponse || !m_bEnabled) return 0;
    const CPoint window_point = point;
    OnMousePointChange(point);
    auto point_for = [&](const MControl* child) { return SeesWindowPoint(child) ? window_point : point; };
    if (MControl* child = m_pMouseChild) {
        const CPoint p = point_for(child);
        if (child->PtInRect(p) && child->OnCheckMouseResponse(0, p)) return child->OnScroll(bar, direction, p);
    }
    // Outside the rectangle the wheel is refused. Inside it, the control's own handler goes first,
    // then the first child that takes the wheel.
    if (!m_rect.PtInRect(window_point)) return 0;
    if (OnControlScroll(bar, direction, window_point)) return 1;
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls) {
        if (!child) continue;
        const CPoint p = point_for(child);
        if (child->PtInRect(p) && child->OnScroll(bar, direction, p)) return 1;
    }
    return 0;
}

BOOL MControl::OnKeyDown(UINT vkey, UINT repeat, UINT modifiers) {
    if (!m_bVisible || !m_bResponse) return 0;
    // The key notification is sent before routing, whether or not anyone handles the key.
    if (m_bNotifyKeys) SendMessage(QN_KEY, vkey, modifiers);
    MControl* focused = nullptr;
    {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls) {
            if (child && child->m_bFocused) {
                focused = child;
                break;
            }
        }
    }
    // Keys go to the deepest focused descendant; the lock is not held while descending.
    if (focused) return focused->OnKeyDown(vkey, repeat, modifiers);
    // Fallback order is the mouse child, then the control's own hot key, then the first child that
    // handles the key.
    if (m_pMouseChild && m_pMouseChild->OnKeyDown(vkey, repeat, modifiers)) return 1;
    if (OnControlKeyDown(vkey, repeat, modifiers)) return 1;
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls)
        if (child && child->OnKeyDown(vkey, repeat, modifiers)) return 1;
    return 0;
}

BOOL MControl::OnKeyUp(UINT, UINT, UINT) { return 0; }

// The control's own step always runs. Each running, visible child then gets its step and recurses
// into its own children, and the result is 1 if any of them reported 1.
BOOL MControl::OnTimer() {
    BOOL result = OnControlTimer();
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls)
        if (child && child->m_bRunTimer && child->m_bVisible && child->OnTimer()) result = 1;
    return result;
}

}  // namespace quorvi
