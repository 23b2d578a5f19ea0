#include "quorviui/colour/circle_palette.h"

#include <algorithm>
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

void CirclePalette::PlaceThumb(CPoint point) {
    m_lastPoint = point;
    m_thumbRect = CRect(point.x - kThumbHalf, point.y - kThumbHalf, point.x + kThumbHalf, point.y + kThumbHalf);
}

int CirclePalette::MoveThumbPos(CPoint point) {
    if (GetDistance(point) > kPickRadius) return 0;
    const CRect before = m_thumbRect;
    PlaceThumb(point);
    if (m_thumbRect == before) return 0;
    // Read at the point itself rather than at the pointer, so a program moving the thumb picks the
    // colour under the thumb too; for the mouse the two are the same.
    m_selectColor = ColourOnScreen(point);
    m_picked = true;
    m_pointed = false;
    UpdateControl(1);
    SendMessage(QN_COLORCHANGED, 0, LPARAM(m_selectColor.value));
    return 0;
}

void CirclePalette::PointAt(ColorRef colour) {
    if (m_picked && colour == m_selectColor) return;
    m_picked = false;
    m_pointed = true;
    m_selectColor = colour;
    const CSize size = m_rect.Size();
    if (!m_image || !m_image->image || size.cx <= 0 || size.cy <= 0) return;
    const int top = std::max({colour.R(), colour.G(), colour.B()});
    const auto brightest = [top](int channel) { return top == 0 ? 255 : channel * 255 / top; };
    const int red = brightest(colour.R()), green = brightest(colour.G()), blue = brightest(colour.B());
    const Surface& picture = m_image->image->Frame(0);
    const CRect source = m_image->FrameRect(0);
    // The picture is stretched over the control: each of its points is looked up where it is drawn.
    long best = -1;
    CPoint best_point;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const CPoint point = m_rect.TopLeft() + CPoint(x, y);
            if (GetDistance(point) > kPickRadius) continue;
            const Argb shown = picture.GetPixel(source.left + x * source.Width() / size.cx,
                                                source.top + y * source.Height() / size.cy);
            if (shown.A() != 0xFF) continue;
            const long dr = shown.R() - red, dg = shown.G() - green, db = shown.B() - blue;
            const long distance = dr * dr + dg * dg + db * db;
            if (best < 0 || distance < best) {
                best = distance;
                best_point = point;
            }
        }
    }
    if (best < 0) return;
    PlaceThumb(best_point);
    UpdateControl(1);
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
    m_picked = false;
    // A colour pointed at before the wheel had its place is shown once it has one.
    if (m_pointed) PointAt(m_selectColor);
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
