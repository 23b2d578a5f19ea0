#include "quorviui/colour/circle_palette.h"

#include <cmath>
#include <cstdlib>

#include "quorviui/colour/selection_ring.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

// Where SetControlRect puts the thumb, relative to the control's top-left corner.
constexpr CPoint kInitialThumb(100, 30);

}  // namespace

CirclePalette::CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

CPoint CirclePalette::Centre() const {
    return CPoint(m_rect.left + m_rect.Width() / 2, m_rect.top + m_rect.Height() / 2);
}

int CirclePalette::GetDistance(CPoint point) const {
    const CPoint centre = Centre();
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return int(std::sqrt(dx * dx + dy * dy));
}

ColorRef CirclePalette::ColourOnScreen(CPoint point) {
    if (!m_pManager) return m_selectColor;
    const HWND hwnd = m_pManager->GetPaintWindow();
    const CRect client = m_pManager->GetClientRect();
    if (!client.PtInRect(point)) return m_selectColor;
    // What the window shows is its last composition; when that is missing or about to change at the
    // point, the window is composed first so the pick matches the next frame.
    const Surface* shown = &m_pManager->GetBackBuffer();
    if (!shown->IsValid() || shown->Size() != client.Size() ||
        WindowSystem::Instance().GetUpdateRect(hwnd).PtInRect(point))
        shown = &m_pManager->Compose(client);
    return shown->GetPixel(point.x, point.y).ToColorRef();
}

int CirclePalette::MoveThumbPos(CPoint point) {
    if (GetDistance(point) > kPickRadius) return 0;
    m_lastPoint = point;
    const CRect thumb(point.x - kThumbHalf, point.y - kThumbHalf, point.x + kThumbHalf, point.y + kThumbHalf);
    if (thumb == m_thumbRect) return 0;
    m_thumbRect = thumb;
    // Read at the point itself rather than at the pointer, so a program moving the thumb picks the
    // colour under the thumb too; for the mouse the two are the same.
    m_selectColor = ColourOnScreen(point);
    UpdateControl(1);
    SendMessage(QN_COLORCHANGED, 0, LPARAM(m_selectColor.value));
    return 0;
}

BOOL CirclePalette::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    if (m_thumbRect.PtInRect(point)) m_nState = kStateDragging;
    MoveThumbPos(point);
    return 1;
}

BOOL CirclePalette::OnControlMouseMove(UINT, CPoint point) {
    if (m_nState == kStateDragging) {
        if (std::abs(point.x - m_lastPoint.x) <= kDragThreshold && std::abs(point.y - m_lastPoint.y) <= kDragThreshold)
            return 1;
        MoveThumbPos(point);
        return 1;
    }
    m_nState = m_rect.PtInRect(point) && m_thumbRect.PtInRect(point) ? kStateOverThumb : kStateIdle;
    return m_nState == kStateOverThumb ? 1 : 0;
}

BOOL CirclePalette::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    m_nState = m_thumbRect.PtInRect(point) ? kStateOverThumb : kStateIdle;
    return 1;
}

void CirclePalette::SetControlRect(CRect rect) {
    if (rect == m_rect) return;
    MControlFont::SetControlRect(rect);
    m_thumbRect = CRect(rect.TopLeft() + kInitialThumb, CSize(2 * kThumbHalf, 2 * kThumbHalf));
    UpdateControl(1);
}

void CirclePalette::DrawControl(DrawContext& dc, CRect) {
    const CSize size = m_rect.Size();
    if (size.cx <= 0 || size.cy <= 0) return;
    if (!m_bUpdate || m_cacheSize != size) {
        UpdateMemDC(dc, size.cx, size.cy);
        DrawContext cache(m_cache);
        const CRect local(CPoint(), size);
        cache.Blit(local, dc.Target(), m_rect.TopLeft());
        if (m_image && m_image->image) cache.DrawImage(*m_image->image, 0, local, m_image->FrameRect(0));
        DrawSelectionRing(cache, m_thumbRect.TopLeft() - m_rect.TopLeft());
    }
    dc.Blit(m_rect, m_cache, CPoint());
}

}  // namespace quorvi
