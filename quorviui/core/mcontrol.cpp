/*
 * Implements the default behaviour of the windowless control base: empty hooks, geometry and state
 * setters, removal of children, repaint requests, tooltip, cursor and timer helpers, and the draw
 * pass. A change that alters the look is reported upward as OnControlUpdate on the parent,
 * carrying the affected rectangle. The window-level PaintManager is reached only through
 * m_pManager, which stays null until SetManager, so every call through it is skipped for a control
 * that is not attached. The loops here walk the child lists while holding each list's lock.
 */
#include "quorviui/core/mcontrol.h"

#include <algorithm>

#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

MControl::MControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled, BOOL response)
    : m_pParent(parent), m_uID(id), m_rect(rect), m_bVisible(visible), m_bEnabled(enabled), m_bResponse(response) {}

MControl::~MControl() {
    // Nothing may keep pointing at a control that is gone: its owner's mouse child, and the
    // window's hover, focus, tooltip, caret, timers and animation list.
    if (auto* parent = dynamic_cast<MControl*>(m_pParent)) parent->ForgetChild(this);
    // m_pManager is null for a control that was never given to SetManager, so such a control has
    // nothing to unregister.
    if (m_pManager) m_pManager->ForgetControl(this);
    m_pMouseChild = nullptr;
    // Children are deleted only after this control has been unhooked from its parent and its
    // manager.
    DeleteChildren();
}

void MControl::InitControl(PaintManager*) {}

// A hidden control never reports a hit, even when the point lies inside its rectangle. Any true
// result is normalised to 1.
BOOL MControl::PtInRect(CPoint point) { return m_bVisible && m_rect.PtInRect(point) ? 1 : 0; }

BOOL MControl::DrawSubControls(DrawContext& dc, CRect clip) {
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls)
        if (child && child->m_bVisible) child->Draw(dc, clip);
    return 1;
}

BOOL MControl::IsDraw(CPoint) { return 0; }

// The flag is passed only to areas and children whose rectangles overlap this control's rectangle;
// a child lying wholly outside keeps its old flag. The areas lock is released before the children
// lock is taken, so this method never holds both at once.
void MControl::SetUpdate(BOOL update, DWORD color) {
    m_bUpdate = update;
    {
        std::lock_guard lock(m_areas.Lock());
        for (MControl* child : m_areas)
            if (child && !child->m_rect.Intersect(m_rect).IsRectEmpty()) child->SetUpdate(update, color);
    }
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls)
        if (child && !child->m_rect.Intersect(m_rect).IsRectEmpty()) child->SetUpdate(update, color);
}

// Losing focus is cleared recursively through the whole subtree. Gaining focus does nothing at
// this level, and the result is always 0.
BOOL MControl::SetControlFocus(BOOL focus) {
    if (!focus) {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls)
            if (child) child->SetControlFocus(0);
    }
    return 0;
}

void MControl::InitUI(CRect) {}
BOOL MControl::OnMousePointChange(CPoint&) { return 0; }
// Accepts every point, so for a control that keeps this default, routing depends on PtInRect
// alone.
BOOL MControl::OnCheckMouseResponse(UINT, CPoint) { return 1; }
LRESULT MControl::OnWindowMessage(UINT, WPARAM, LPARAM) { return 0; }
LRESULT MControl::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }
void MControl::SetControlRect(CRect rect) { m_rect = rect; }
void MControl::SetControlVisible(BOOL visible) { m_bVisible = visible; }
void MControl::SetControlWndVisible(BOOL) {}
void MControl::SetControlEnabled(BOOL enabled) { m_bEnabled = enabled; }
BOOL MControl::OnControlTimer() { return 0; }
const Surface* MControl::GetControlDropBitmap() { return nullptr; }
BOOL MControl::OnControlMouseMove(UINT, CPoint) { return 0; }

// Acts only when SetCursorEx stored a cursor and the point is inside the rectangle; 1 tells the
// caller the cursor was set.
BOOL MControl::OnControlSetCursor(UINT, CPoint point) {
    if (!m_hCursor || !m_rect.PtInRect(point)) return 0;
    WindowSystem::Instance().SetCursor(*m_hCursor);
    return 1;
}

BOOL MControl::OnControlLButtonDown(UINT, CPoint) { return 0; }
BOOL MControl::OnControlLButtonUp(UINT, CPoint) { return 0; }
BOOL MControl::OnControlLButtonDblClk(UINT, CPoint) { return 0; }
BOOL MControl::OnControlScroll(int, UINT, CPoint) { return 0; }
BOOL MControl::OnControlRButtonDown(UINT, CPoint) { return 0; }
BOOL MControl::OnControlRButtonUp(UINT, CPoint) { return 0; }
BOOL MControl::OnControlRButtonDblClk(UINT, CPoint) { return 0; }

// Needs an exact match of both key and modifiers, and a hot key of 0 means none is set. For
// example, with hot key 'S' set, a press of 'S' with a different modifier value returns 0.
BOOL MControl::OnControlKeyDown(UINT vkey, UINT, UINT modifiers) {
    return m_uHotKey != 0 && vkey == m_uHotKey && modifiers == m_uHotKeyModifiers ? 1 : 0;
}

void MControl::OnPositionChange() {}

// A null area means the whole control rectangle; without a manager nothing is invalidated.
void MControl::InvalidateRect(const CRect* area, BOOL erase) {
    if (m_pManager) m_pManager->InvalidateRect(area ? *area : m_rect, erase);
}

// ---- geometry and state ----

void MControl::SetRect(CRect rect) {
    // The union of the old and new rectangles is repainted, so both the uncovered and the newly
    // covered area are refreshed. For example, moving (0,0,10,10) to (5,0,15,10) repaints
    // (0,0,15,10). A hidden control, or one without a parent, asks for no repaint.
    const CRect old = m_rect;
    SetControlRect(rect);
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(old.Union(m_rect), 1, this);
}

void MControl::SetRect(int x, int y, int width, int height) { SetRect(CRect(x, y, x + width, y + height)); }

void MControl::SetVisible(BOOL visible) {
    // States are compared as bool because any non-zero BOOL counts as visible; an unchanged state
    // returns early without a repaint.
    if (bool(visible) == bool(m_bVisible)) return;
    SetControlVisible(visible);
    // Repainted even when hidden: the area it occupied must show what lies below.
    if (m_pParent) m_pParent->OnControlUpdate(m_rect, 1, this);
}

// Same as the one-argument form, but the caller can skip the repaint, for example while changing
// several controls at once.
void MControl::SetVisible(BOOL visible, BOOL repaint) {
    if (bool(visible) == bool(m_bVisible)) return;
    SetControlVisible(visible);
    if (repaint && m_pParent) m_pParent->OnControlUpdate(m_rect, 1, this);
}

// Walks up the owner chain. It returns 1 at a dialog or at the first owner that is not a control,
// and 0 at the first hidden control ancestor. The control's own visibility is not checked.
BOOL MControl::IsParentVisible() const {
    const MObject* parent = m_pParent;
    while (parent) {
        auto* object = const_cast<MObject*>(parent);
        if (object->IsClass("MDialog")) return 1;
        const auto* control = dynamic_cast<const MControl*>(parent);
        if (!control) return 1;
        if (!control->m_bVisible) return 0;
        parent = control->m_pParent;
    }
    return 1;
}

// An unchanged state does nothing; a change is repainted only while the control is visible.
void MControl::SetEnabled(BOOL enabled) {
    if (bool(enabled) == bool(m_bEnabled)) return;
    SetControlEnabled(enabled);
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, 1, this);
}

BOOL MControl::IsFocusControl() const { return m_pManager && m_pManager->GetFocusControl() == this ? 1 : 0; }

// ---- tree ----

BOOL MControl::RemoveControl(MControl* control) {
    // A control is deleted only when it was found in m_controls, so that list owns its children; a
    // pointer not in the list is left alone. The deleted child's destructor clears m_pMouseChild
    // through ForgetChild when its parent is this control. The result is always 0.
    if (control && m_controls.Remove(control)) delete control;
    return 0;
}

void MControl::RemoveAllControl() {
    // The mouse child is cleared before deletion so that it never points at a freed child.
    m_pMouseChild = nullptr;
    DeleteAll(m_controls);
}

void MControl::ForgetChild(MControl* child) {
    if (m_pMouseChild == child) m_pMouseChild = nullptr;
}

void MControl::SetManager(PaintManager* manager) {
    // The pointer is stored before InitControl runs, so the hook can already use m_pManager.
    m_pManager = manager;
    InitControl(manager);
}

// ---- repaint ----

void MControl::UpdateControl(BOOL reset, BOOL force) {
    // force repaints even a hidden control; reset is passed on unchanged to the parent.
    if ((m_bVisible || force) && m_pParent) m_pParent->OnControlUpdate(m_rect, reset, this);
}

void MControl::UpdateControl(CRect rect, BOOL force, BOOL reset) {
    if ((m_bVisible || force) && m_pParent) m_pParent->OnControlUpdate(rect, reset, this);
}

void MControl::UpdateAControl(BOOL refresh_animation, BOOL force) {
    if (!(m_bVisible || force)) return;
    // The repaint always goes up with reset 0, so the cache is kept. refresh_animation=1 clears
    // m_bAnimate, and 0 sets it.
    m_bAnimate = refresh_animation ? 0 : 1;
    if (m_pParent) m_pParent->OnControlUpdate(m_rect, 0, this);
}

void MControl::UpdateMemDC(DrawContext&, int cx, int cy) {
    // The cache is reallocated only when it is invalid or its size differs. m_bUpdate is always
    // set, and DrawCachedStates reads it as "the strip is current".
    if (!m_cache.IsValid() || m_cacheSize != CSize(cx, cy)) {
        m_cache = Surface(CSize(cx, cy));
        m_cacheSize = CSize(cx, cy);
    }
    m_bUpdate = 1;
}

void MControl::UpdateAnimateDC(DrawContext&, int cx, int cy) {
    // Unlike the cache, the animation surface is reallocated on every call.
    m_anim = Surface(CSize(cx, cy));
    m_animSize = CSize(cx, cy);
    m_bAnimate = 1;
}

// ---- tooltip, cursor, timers, notifications ----

void MControl::SetTooltip(const std::string& text, CRect rect) {
    m_strTooltip = text;
    // The window shows the tooltip at once, keyed by this control's id.
    if (m_pManager) m_pManager->SetTooltip(text, rect, m_uID);
}

void MControl::ClearTooltip() {
    m_strTooltip.clear();
    // The window's tooltip is cleared only while it belongs to this control's id; a tooltip that
    // another control shows is left alone.
    if (m_pManager && m_pManager->GetTooltipCtrlID() == m_uID) m_pManager->ClearTooltip();
}

BOOL MControl::SetCursorEx(const char* name) {
    if (!name) return 0;
    // An unknown name leaves m_hCursor as it was. The result is always 0, whether or not the name
    // was known.
    if (auto kind = CursorFromName(name)) m_hCursor = *kind;
    return 0;
}

void MControl::SetRunTimer(BOOL run) {
    // The manager is woken only on a change from not running to running. For example, two
    // SetRunTimer(1) calls in a row wake it once.
    const bool asks_now = run && !m_bRunTimer;
    m_bRunTimer = run ? 1 : 0;
    if (asks_now && m_pManager) m_pManager->WakeTicks();
}

void MControl::SetRunning(BOOL running) {
    m_bRunning = running ? 1 : 0;
    SetRunTimer(m_bRunning);
}

void MControl::AddMTimer() {
    if (m_pManager) m_pManager->AddMTimer(this);
}

LRESULT MControl::SendMessage(UINT code, WPARAM wparam, LPARAM lparam) {
    // Delivered to the parent with this control's id as the sender; without a parent the answer is
    // 0.
    return m_pParent ? m_pParent->OnBaseMessage(m_uID, code, wparam, lparam) : 0;
}

// ---- drawing ----

void MControl::Draw(DrawContext& dc, CRect clip) {
    if (!m_bVisible) return;
    // Drawing is limited to the part of the control inside the clip. For example, rect
    // (0,0,100,20) with clip (50,10,200,200) gives (50,10,100,20); an empty overlap draws nothing.
    // The order is areas, then the control itself, then its children, so later layers lie on top.
    const CRect visible = m_rect.Intersect(clip);
    if (visible.IsRectEmpty()) return;
    ClipScope scope(dc, visible);
    {
        std::lock_guard lock(m_areas.Lock());
        for (MControl* area : m_areas)
            if (area && !area->m_rect.Intersect(m_rect).IsRectEmpty()) area->Draw(dc, clip);
    }
    DrawControl(dc, clip);
    DrawSubControls(dc, clip);
}

}  // namespace quorvi
