// The keyboard view's mouse handling: the key under the pointer and its tip, presses that select
// and (in the painting mode) colour keys, and frame selection by dragging with either button.

#include <algorithm>
#include <cstdlib>

#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/keyboard/ckeyboard_tips.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

// Picture coordinates plus the picture offset and the view's top-left. For example, a key left of
// 10 with offset (6,6) in a view at (100,50) lands at x 116.
CRect KeyboardCtrl::KeyWindowRect(const KEY_INFO& key) const {
    return key.rect.Offset(m_pictureOffset + m_rect.TopLeft());
}

// Callers hold the lock. Where rectangles overlap, the first key in the list wins. The key's
// stored index is returned, not its place in the vector.
int KeyboardCtrl::KeyAt(CPoint point) const {
    for (const auto& key : m_keys)
        if (KeyWindowRect(*key).PtInRect(point)) return key->index;
    return -1;
}

bool KeyboardCtrl::IsDragging() const {
    Lock lock(m_keysLock);
    return m_bDragging != 0;
}

// Normalised so that a drag up and to the left still has positive size: a start of (50,40) and end
// of (20,10) give (20,10,50,40).
CRect KeyboardCtrl::GetDragFrame() const {
    Lock lock(m_keysLock);
    return CRect(std::min(m_dragStart.x, m_dragEnd.x), std::min(m_dragStart.y, m_dragEnd.y),
                 std::max(m_dragStart.x, m_dragEnd.x), std::max(m_dragStart.y, m_dragEnd.y));
}

void KeyboardCtrl::ClearDrag() {
    m_bDragging = 0;
    m_dragStart = m_dragEnd = CPoint();
}

// Replaces every key's mark rather than adding to it, so a frame under 6 pixels wide or high
// unchecks every key. Runs under the caller's lock.
void KeyboardCtrl::SelectFrame() {
    const CRect frame = GetDragFrame();
    const bool empty = frame.Width() < kMinFrameSize || frame.Height() < kMinFrameSize;
    for (auto& key : m_keys)
        key->checked = !empty && !KeyWindowRect(*key).Intersect(frame).IsRectEmpty() ? 1 : 0;
}

// ---- tips ----

void KeyboardCtrl::ShowTip(int index) {
    if (!m_bTips || !m_pManager || index < 0 || index >= int(m_keys.size())) return;
    const KEY_INFO& key = *m_keys[index];
    // A tip without a title would keep the texts and place of the previous one.
    if (key.desc.empty()) {
        HideTip();
        return;
    }
    const HWND window = m_pManager->GetPaintWindow();
    if (!m_pTips) {
        m_pTips = std::make_unique<CKeyboardTips>();
        if (!m_pTips->CreateTips(window, m_pManager->ResolveFontFamily(Manager::GetFontName()))) {
            m_pTips.reset();
            return;
        }
        m_pTips->LoadBKImage(kTipsBackground);
    }
    const CRect rect = KeyWindowRect(key);
    // The tip is anchored at the top centre of the key, in screen coordinates.
    const CPoint anchor = WindowSystem::Instance().ClientToScreen(window, CPoint((rect.left + rect.right) / 2, rect.top));
    // A key without tip texts shows the view's title over its description.
    if (!key.tip1.empty() || !key.tip2.empty())
        m_pTips->SetAirBladderMsg(key.desc, key.tip1, key.tip2, anchor);
    else
        m_pTips->SetAirBladderMsg(key.desc, m_strTitle, key.desc, anchor);
    m_pTips->ShowTips(1);
}

void KeyboardCtrl::HideTip() {
    if (m_pTips) m_pTips->ShowTips(0);
}

// ---- mouse ----

BOOL KeyboardCtrl::OnControlMouseMove(UINT flags, CPoint point) {
    if (!m_bEnabled) return 0;
    bool redraw = false;
    {
        Lock lock(m_keysLock);
        // A drag needs frame selection, a press that began inside the view and a button still
        // held.
        if (m_bFrameSelect && m_bPressedInside && (flags & (MK_LBUTTON | MK_RBUTTON))) {
            // Each axis must move more than 20 pixels past the last frame end: from (100,100), a
            // move to (115,118) is ignored, while a move to (121,100) updates the frame.
            if (std::abs(point.x - m_dragEnd.x) <= kDragStep && std::abs(point.y - m_dragEnd.y) <= kDragStep) return 1;
            m_dragEnd = point;
            m_bDragging = 1;
            SelectFrame();
            redraw = true;
        } else {
            const int key = KeyAt(point);
            // Still over the same key, so only the tip is refreshed and nothing is redrawn.
            if (key >= 0 && key == m_nHover) {
                ShowTip(key);
                return 1;
            }
            if (m_nHover >= 0) HideTip();
            redraw = key != m_nHover && !m_bRunning;
            m_nHover = key;
            ShowTip(key);
        }
    }
    if (redraw) Redraw();
    // Reports the move as handled only when the pointer is inside the view.
    return m_rect.PtInRect(point) ? 1 : 0;
}

BOOL KeyboardCtrl::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    bool redraw;
    {
        Lock lock(m_keysLock);
        // A press ends any drag left over, and the frame must be drawn away.
        redraw = m_bDragging != 0;
        m_bDragging = 0;
        const int before = m_nSelect;
        if (m_rect.PtInRect(point)) {
            m_dragStart = m_dragEnd = point;
            // The selection takes the key hovered at the last move; the press point itself is not
            // hit-tested.
            m_nSelect = m_nHover;
        } else {
            ClearDrag();
        }
        redraw |= before != m_nSelect;
    }
    if (redraw) Redraw();
    return 1;
}

BOOL KeyboardCtrl::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    bool redraw;
    int selected;
    std::uint32_t code = 0;
    {
        Lock lock(m_keysLock);
        redraw = m_bDragging != 0;
        m_bDragging = 0;
        const bool inside = m_rect.PtInRect(point);
        if (inside) {
            // Reset so that a click on empty space reports code 0.
            m_currentKeyValue = 0;
            if (m_nSelect >= 0 && m_nSelect < int(m_keys.size())) {
                KEY_INFO& key = *m_keys[m_nSelect];
                if (m_nMode == kModeUserLight) {
                    // The brush paints a dark key and wipes a painted one.
                    key.color = key.color == ColorRef() ? m_customColor : ColorRef();
                    redraw = true;
                }
                code = m_currentKeyValue = key.code;
            }
        }
        selected = m_nSelect;
        // A release outside the view sends no click and returns 0.
        if (!inside) {
            if (redraw) Redraw();
            return 0;
        }
    }
    if (redraw) Redraw();
    // Sent after the lock is released, with the selected index and the key code.
    SendMessage(QN_CLICKED, WPARAM(selected), LPARAM(code));
    return 1;
}

BOOL KeyboardCtrl::OnControlRButtonDown(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    Lock lock(m_keysLock);
    // Without frame selection the right press is left unhandled; it records only where a drag
    // starts.
    if (!m_bFrameSelect) return 0;
    if (m_rect.PtInRect(point)) m_dragStart = m_dragEnd = point;
    else ClearDrag();
    return 1;
}

BOOL KeyboardCtrl::OnControlRButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    bool dragged;
    bool changed = false;
    int hover = -1;
    std::uint32_t code = 0;
    {
        Lock lock(m_keysLock);
        dragged = m_bDragging != 0;
        // A right drag keeps the marks that SelectFrame set and only tells the owner the drag
        // ended. A plain right click instead selects the hovered key.
        if (dragged) {
            ClearDrag();
        } else {
            if (!m_rect.PtInRect(point)) return 0;
            hover = m_nHover;
            changed = m_nSelect != hover;
            m_nSelect = hover;
            if (hover >= 0 && hover < int(m_keys.size())) code = m_keys[hover]->code;
        }
    }
    if (dragged) {
        Redraw();
        SendMessage(QN_KEYBOARD_RBUTTON, 0, 0);
        return 1;
    }
    SendMessage(QN_RCLICK, WPARAM(hover), LPARAM(code));
    if (changed) Redraw();
    return 1;
}

}  // namespace quorvi
