/*
 * Implements the scrolling container whose content offset is never stored but is worked out from
 * the two scroll bars' positions each time it is needed. The bars are made hidden in the
 * constructor and appended before any other child; UpdateScrollBars gives them their ranges and
 * visibility whenever the content size, the scroll switch or the rectangle changes. The same
 * offset drives three paths. DrawSubControls draws children either directly or through an
 * off-screen surface in content coordinates. OnMousePointChange adds the offset to mouse points,
 * and OnControlUpdate subtracts it before asking the parent to repaint. The slide offset affects
 * only the two drawing paths, not the mouse.
 */
#include "quorviui/controls/mpanel.h"

#include <algorithm>
#include <mutex>

#include "quorviui/core/control_creation.h"
#include "quorviui/core/notifications.h"

namespace quorvi {
namespace {

// The bars lie inside the panel's own rectangle along its right and bottom edges, over the
// content, rather than shrinking the area the content is shown in.
CRect VerticalBarRect(const CRect& r) { return CRect(r.right - MPanel::kScrollBarSize, r.top, r.right, r.bottom); }
CRect HorizontalBarRect(const CRect& r) { return CRect(r.left, r.bottom - MPanel::kScrollBarSize, r.right, r.bottom); }

// How far content of `virtual_size` in a view of `view` is scrolled at `pos` of `range`.
int Offset(int virtual_size, int view, int pos, int range) {
    // Zero is returned when there is nothing to scroll, and a zero range would divide by zero.
    // Example: content 1000, view 400, range 600, pos 300 gives 600 * 300 / 600 = 300; the 64-bit
    // product keeps large sizes from overflowing.
    if (range <= 0 || virtual_size <= view) return 0;
    return int(std::int64_t(virtual_size - view) * pos / range);
}

}  // namespace

// Both bars start hidden (last argument 0), and AppendControl puts them ahead of every child made
// later, so the panel's lists hold them first.
MPanel::MPanel(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled),
      m_pVScroll(new CScrollVertical(this, kVerticalBarId, VerticalBarRect(rect), 0)),
      m_pHScroll(new CScrollHorizontal(this, kHorizontalBarId, HorizontalBarRect(rect), 0)) {
    m_bDblClk = 1;
    AppendControl(m_pVScroll, kControlList);
    AppendControl(m_pHScroll, kControlList);
}

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible) : MPanel(parent, id, rect, visible) {
    // A tab page does not scroll until its owner turns scrolling on again.
    SetEnableScroll(0);
    m_bRunTimer = 1;
}

MControl* MPanel::CreateControl(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    // Both creators go through the shared factory and differ only in which of the panel's two
    // lists the new child joins.
    return quorvi::CreateControl(kControlList, this, *this, class_name, id, rect, text, visible, enabled);
}

MControl* MPanel::CreateArea(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    return quorvi::CreateControl(kAreaList, this, *this, class_name, id, rect, text, visible, enabled);
}

void MPanel::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // Children made before the panel was attached (its scroll bars at least) join its window now.
    for (ControlList* list : {&m_areas, &m_controls}) {
        // Each list is walked under its own lock, so other threads changing the list wait until
        // the walk is done.
        std::lock_guard lock(list->Lock());
        for (MControl* child : *list)
            if (child && child->GetManager() != manager) child->SetManager(manager);
    }
}

void MPanel::DrawControl(DrawContext&, CRect) {}

CPoint MPanel::GetScrollOffset() const {
    // With scrolling off, the offset is (0, 0) even if the bars still hold a position.
    if (!m_bEnableScroll) return CPoint();
    return CPoint(Offset(m_nVirtualWidth, m_rect.Width(), m_pHScroll->GetScrollCurrentPos(), m_pHScroll->GetScrollMaxRange()),
                  Offset(m_nVirtualHeight, m_rect.Height(), m_pVScroll->GetScrollCurrentPos(), m_pVScroll->GetScrollMaxRange()));
}

void MPanel::SetSlideOffset(CPoint offset) {
    // An unchanged offset returns early, so no repaint is requested for it.
    if (offset == m_slide) return;
    m_slide = offset;
    UpdateControl(0);
}

// The range is the hidden part of the content, so the largest position shows its end: height 300
// with content 1000 gives range 700. When the content fits, the range is 0, and Offset then
// returns 0 for that axis. The page is the view size and the step is kRowStep.
void MPanel::UpdateScrollBars() {
    const bool vertical = ScrollsVertically(), horizontal = ScrollsHorizontally();
    m_pVScroll->SetScrollInfo(vertical ? m_nVirtualHeight - m_rect.Height() : 0, m_pVScroll->GetScrollCurrentPos(),
                              m_rect.Height(), kRowStep);
    m_pHScroll->SetScrollInfo(horizontal ? m_nVirtualWidth - m_rect.Width() : 0, m_pHScroll->GetScrollCurrentPos(),
                              m_rect.Width(), kRowStep);
    m_pVScroll->SetVisible(vertical ? 1 : 0, m_bVisible);
    m_pHScroll->SetVisible(horizontal ? 1 : 0, m_bVisible);
}

void MPanel::SetVirtualHeight(int height) {
    // Negative sizes are stored as 0, which never scrolls.
    m_nVirtualHeight = std::max(0, height);
    UpdateScrollBars();
    UpdateControl(1);
}

void MPanel::SetVirtualWidth(int width) {
    m_nVirtualWidth = std::max(0, width);
    UpdateScrollBars();
    UpdateControl(1);
}

void MPanel::SetEnableScroll(BOOL enable) {
    m_bEnableScroll = enable ? 1 : 0;
    UpdateScrollBars();
    UpdateControl(1);
}

void MPanel::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    m_pVScroll->SetControlRect(VerticalBarRect(rect));
    m_pHScroll->SetControlRect(HorizontalBarRect(rect));
    // Only bars currently shown are asked to repaint at their new place.
    if (m_pVScroll->IsVisible()) m_pVScroll->UpdateControl(1);
    if (m_pHScroll->IsVisible()) m_pHScroll->UpdateControl(1);
    // The content size belongs to the old rectangle; the owner sets it again for the new one.
    m_nVirtualHeight = m_nVirtualWidth = 0;
    UpdateScrollBars();
}

void MPanel::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // A snapshot of the list is walked rather than the locked list, and only children whose
    // enabled state differs are changed.
    for (MControl* child : m_controls.Snapshot())
        if (child && bool(child->IsEnabled()) != bool(enabled)) child->SetEnabled(enabled);
}

void MPanel::SetUpdate(BOOL update, DWORD color) {
    // Scrolled children lie outside the panel's own rectangle, so all of them are reached here.
    m_bUpdate = update;
    for (ControlList* list : {&m_areas, &m_controls}) {
        std::lock_guard lock(list->Lock());
        for (MControl* child : *list)
            if (child) child->SetUpdate(update, color);
    }
}

// Zero means the point was left as it was. Example: window point (10, 20) with offset (0, 300)
// becomes content point (10, 320).
BOOL MPanel::OnMousePointChange(CPoint& point) {
    const CPoint offset = GetScrollOffset();
    if (offset == CPoint()) return 0;
    point = point + offset;
    return 1;
}

BOOL MPanel::OnControlScroll(int, UINT direction, CPoint) {
    // The wheel only moves the vertical bar. Direction 1 moves one row step down, and any other
    // value one step up. A repaint follows only when the bar reports that its position changed,
    // but the wheel counts as handled even at either end.
    if (!ScrollsVertically()) return 0;
    if (m_pVScroll->SetScrollCurrentPos(m_pVScroll->GetScrollCurrentPos() + (direction == 1 ? 1 : -1) * m_pVScroll->GetRowStep()))
        UpdateControl(1);
    return 1;
}

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // Children are asked in list order, and the first nonzero answer ends the walk and is
    // returned.
    std::lock_guard lock(m_controls.Lock());
    for (MControl* child : m_controls)
        if (child)
            if (const LRESULT answer = child->OnWindowMessage(msg, wparam, lparam)) return answer;
    return 0;
}

// Messages that reach the panel as a base message get the same handling as its own.
LRESULT MPanel::OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) { return OnMessage(id, code, wparam, lparam); }

LRESULT MPanel::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    // The panel's own bars report to the panel alone: it shows the content at the new position.
    if ((id == kVerticalBarId || id == kHorizontalBarId) && code == QN_POSCHANGED) {
        UpdateControl(1);
        return 0;
    }
    // Every other notification is passed up unchanged; without a parent it is dropped with 0.
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wparam, lparam) : 0;
}

// The rectangle comes from `control` in its own coordinates; content coordinates for children,
// window coordinates for the bars.
LRESULT MPanel::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    CRect area = rect;
    // With reset, the control and every later visible sibling overlapping `rect` are marked with
    // SetUpdate(0), and the repaint area grows to cover those siblings. Scroll bars never take
    // part in this.
    if (reset && control) {
        control->SetUpdate(0);
        // Children after this one are drawn over it; their caches hold the old look below them.
        std::lock_guard lock(m_controls.Lock());
        bool after = false;
        for (MControl* other : m_controls) {
            if (other == control) {
                after = true;
            } else if (after && other && other->IsVisible() && !IsScrollBar(other) && !IsScrollBar(control) &&
                       !other->GetRect().Intersect(rect).IsRectEmpty()) {
                other->SetUpdate(0);
                area = area.Union(other->GetRect());
            }
        }
    }
    // Content coordinates become window coordinates by subtracting the scroll offset and adding
    // the slide. Example: a child at content y 500, scrolled 300 with no slide, is repainted at
    // window y 200. Bars already report window coordinates.
    if (!IsScrollBar(control)) {
        const CPoint shift = GetScrollOffset() - m_slide;
        area = area.Offset(-shift.x, -shift.y);
    }
    // Only the part inside the panel is passed on; an empty part or a missing parent asks for
    // nothing and returns 0.
    area = area.Intersect(m_rect);
    if (area.IsRectEmpty() || !m_pParent) return 0;
    return m_pParent->OnControlUpdate(area, 0, this);
}

BOOL MPanel::DrawSubControls(DrawContext& dc, CRect clip) {
    const CPoint shift = GetScrollOffset() - m_slide;
    // With no shift, children already sit where their content coordinates say, so they draw
    // straight into the target.
    if (shift == CPoint()) {
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls)
            if (child && child->IsVisible() && !IsScrollBar(child)) child->Draw(dc, clip);
    } else {
        DrawShifted(dc, clip, shift);
    }
    // The bars lie over the content.
    for (MControl* bar : {static_cast<MControl*>(m_pVScroll), static_cast<MControl*>(m_pHScroll)})
        if (bar->IsVisible()) bar->Draw(dc, clip);
    return 1;
}

// The clip is in window coordinates; anything outside the panel is skipped.
void MPanel::DrawShifted(DrawContext& dc, CRect clip, CPoint shift) {
    const CRect visible = m_rect.Intersect(clip);
    if (visible.IsRectEmpty()) return;
    // The off-screen surface is reallocated only when the panel's size changes.
    if (m_content.Size() != m_rect.Size()) m_content = Surface(m_rect.Size());
    // Setting the origin to the panel's corner plus the shift makes surface coordinates equal
    // content coordinates. Example: a panel at (0, 0) scrolled by (0, 300) has origin (0, 300), so
    // a child at content y 450 lands on surface row 150.
    const CPoint origin = m_rect.TopLeft() + shift;
    m_content.SetOrigin(origin);
    {
        DrawContext content(m_content);
        // The target's pixels under the panel are copied in first, so children that leave parts
        // undrawn show the right background.
        content.Blit(CRect(origin, m_rect.Size()), dc.Target(), m_rect.TopLeft());
        const CRect content_clip = visible.Offset(shift);
        std::lock_guard lock(m_controls.Lock());
        for (MControl* child : m_controls)
            if (child && child->IsVisible() && !IsScrollBar(child)) child->Draw(content, content_clip);
    }
    // The drawing context on the surface is closed before this point. The visible window area is
    // taken from the matching content position: window y 150 reads content y 450 in the example
    // above.
    dc.Blit(visible, m_content, visible.TopLeft() + shift);
}

}  // namespace quorvi
