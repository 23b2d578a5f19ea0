/*
 * The scroll bar's arithmetic, mouse handling and drawing: SetScrollInfo and its setters keep max
 * and page at zero or above and clamp the position to 0..max, and the thumb's size and place are
 * derived from these and the control rectangle. Dragging maps a thumb position back to a scroll
 * position; the mouse and ScrollRow move through SetScrollCurrentPosEx, which reports
 * QN_POSCHANGED, while SetScrollCurrentPos moves silently. Drawing uses a two-frame image from the
 * paint manager when one exists, otherwise plain rounded rectangles.
 */
#include "quorviui/controls/mscroll.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

// A scroll image holds the track and the thumb side by side.
constexpr int kImageFrames = 2;
constexpr int kImageMargin = 3;
// The plain look's colours, used when no scroll image is found; the active thumb colour shows on
// hover or during a drag.
constexpr Argb kPlainTrack{0x22FFFFFF};
constexpr Argb kPlainThumb{0x80A0A8B0};
constexpr Argb kPlainThumbActive{0xC0C8D0D8};

}  // namespace

MScroll::MScroll(MObject* parent, UINT id, CRect rect, BOOL visible) : MControl(parent, id, rect, visible) {}

// Without a manager the resource is 0, which DrawControl takes as no image.
UINT CScrollVertical::ImageResource() const { return m_pManager ? m_pManager->GetScrollVID() : 0; }
UINT CScrollHorizontal::ImageResource() const { return m_pManager ? m_pManager->GetScrollHID() : 0; }

// The position is clamped to the new max: max 100, pos 150 gives 100; max -5 gives max 0 and pos
// 0.
void MScroll::SetScrollInfo(int max, int pos, int page, int row) {
    m_nMax = std::max(0, max);
    m_nPage = std::max(0, page);
    SetRowStep(row);
    m_nPos = std::clamp(pos, 0, m_nMax);
    UpdateControl(0);
}

void MScroll::SetScrollMaxRange(int max) { SetScrollInfo(max, m_nPos, m_nPage, m_nRow); }

void MScroll::SetScrollSize(int page) { SetScrollInfo(m_nMax, m_nPos, page, m_nRow); }

BOOL MScroll::SetScrollCurrentPos(int pos) {
    pos = std::clamp(pos, 0, m_nMax);
    if (pos == m_nPos) return 0;
    m_nPos = pos;
    UpdateControl(0);
    return 1;
}

BOOL MScroll::SetScrollCurrentPosEx(int pos) {
    if (!SetScrollCurrentPos(pos)) return 0;
    SendMessage(QN_POSCHANGED, WPARAM(m_nPos), 0);
    return 1;
}

BOOL MScroll::ScrollRow(int rows) { return SetScrollCurrentPosEx(m_nPos + rows * m_nRow); }

int MScroll::TrackLength() const { return IsVertical() ? m_rect.Height() : m_rect.Width(); }

// The thumb takes the page's share of the track: track 200, max 300, page 100 gives 200*100/400 =
// 50, kept at 16 or more unless the track is shorter; with no content the thumb fills the track.
int MScroll::ThumbLength() const {
    const int track = TrackLength();
    if (m_nMax + m_nPage <= 0) return track;
    const int length = int(std::int64_t(track) * m_nPage / (m_nMax + m_nPage));
    return std::clamp(length, std::min(kMinThumb, track), track);
}

CRect MScroll::GetThumbRect() const {
    const int room = TrackLength() - ThumbLength();
    // Start = room*pos/max: track 200, thumb 50, pos 150, max 300 gives 150*150/300 = 75.
    const int start = m_nMax > 0 ? int(std::int64_t(room) * m_nPos / m_nMax) : 0;
    if (IsVertical()) return CRect(m_rect.left, m_rect.top + start, m_rect.right, m_rect.top + start + ThumbLength());
    return CRect(m_rect.left + start, m_rect.top, m_rect.left + start + ThumbLength(), m_rect.bottom);
}

void MScroll::MoveRange(int thumb_start) {
    const int room = TrackLength() - ThumbLength();
    if (room <= 0) return;
    // The inverse of GetThumbRect, rounded: start 75, room 150, max 300 gives (75*300+75)/150 =
    // 150; with no room the thumb fills the track and nothing moves.
    SetScrollCurrentPosEx(int((std::int64_t(std::clamp(thumb_start, 0, room)) * m_nMax + room / 2) / room));
}

BOOL MScroll::OnControlMouseMove(UINT, CPoint point) {
    if (m_bChanging) {
        // Subtracting the grab offset keeps the thumb from jumping to the pointer.
        MoveRange(Along(point) - m_nGrab);
        return 1;
    }
    const bool hover = m_rect.PtInRect(point);
    if (hover != m_bHover) {
        m_bHover = hover;
        UpdateControl(0);
    }
    return hover ? 1 : 0;
}

BOOL MScroll::OnControlLButtonDown(UINT, CPoint point) {
    // With max 0 there is nothing to scroll, so the press is not handled.
    if (!m_bEnabled || !m_rect.PtInRect(point) || m_nMax <= 0) return 0;
    const CRect thumb = GetThumbRect();
    if (thumb.PtInRect(point)) {
        m_bChanging = 1;
        m_nGrab = Along(point) - Along(thumb.TopLeft());
        UpdateControl(0);
        return 1;
    }
    // The track pages towards the click.
    const bool before = IsVertical() ? point.y < thumb.top : point.x < thumb.left;
    // One page per click, at least 1 when the page size is 0.
    SetScrollCurrentPosEx(m_nPos + (before ? -1 : 1) * std::max(1, m_nPage));
    return 1;
}

BOOL MScroll::OnControlLButtonUp(UINT, CPoint) {
    if (!m_bChanging) return 0;
    m_bChanging = 0;
    UpdateControl(0);
    return 1;
}

void MScroll::DrawControl(DrawContext& dc, CRect) {
    const CRect thumb = GetThumbRect();
    // The image is looked up once per resource id: a missing one is not searched for at every paint.
    if (const UINT resource = ImageResource(); resource != m_nImageResource) {
        m_nImageResource = resource;
        m_pImage = m_pManager && resource ? m_pManager->AddImgResInfo(resource, "PNG", kImageFrames, false) : nullptr;
    }
    if (const ImgResInfo* image = m_pImage; image && image->image) {
        // Frame 0 is the track and frame 1 the thumb.
        const CRect track_src = image->FrameRect(0), thumb_src = image->FrameRect(1);
        MRender::DrawImageFrame(dc, *image->image, m_rect, track_src.left, track_src.top, track_src.Width(),
                                track_src.Height(), kImageMargin);
        MRender::DrawImageFrame(dc, *image->image, thumb, thumb_src.left, thumb_src.top, thumb_src.Width(),
                                thumb_src.Height(), kImageMargin);
        return;
    }
    const double radius = std::min(m_rect.Width(), m_rect.Height()) / 2.0;
    dc.FillRoundRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), radius, kPlainTrack);
    // The thumb is drawn 1 pixel inside its rectangle, with the corner radius reduced to match.
    dc.FillRoundRect(thumb.left + 1, thumb.top + 1, thumb.Width() - 2, thumb.Height() - 2, radius - 1,
                     m_bHover || m_bChanging ? kPlainThumbActive : kPlainThumb);
}

}  // namespace quorvi
