/*
 * Keeps a slider value between m_nMin and m_nMax and maps it to and from a thumb position on the
 * track. The track is the control's rectangle less a right-hand text column when the value is
 * shown. GetThumbRect places the thumb from the value, and MoveThumbPos turns a mouse x back into
 * a value; both measure travel as track width minus thumb width. A press on the track starts a
 * drag that each mouse move follows, sending QN_POSCHANGED per change, and the release ends it
 * with QN_CLICKED. The wheel steps by one, and DrawControl paints the track, optional ticks, the
 * thumb in its state frame and the optional value text.
 */
#include "quorviui/controls/mslider.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

// Length of each scale tick; GetThumbRect also lifts the thumb by this plus a 2-pixel gap so the
// ticks fit below it.
constexpr int kTickLength = 4;

}  // namespace

MSlider::MSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    // The track image is taken as a single frame; DrawControl only reads frame 0 of it.
    m_nImageCount = 1;
}

void MSlider::SetMinProgress(int min) {
    m_nMin = min;
    // Max is adjusted before the clamp because std::clamp needs lo <= hi; e.g. min 150 with max
    // 100 gives the range 150..150 and value 150.
    m_nMax = std::max(m_nMax, m_nMin);
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    UpdateControl(0);
}

void MSlider::SetMaxProgress(int max) {
    // A max below min is raised to min, so the clamp below never gets lo > hi.
    m_nMax = std::max(max, m_nMin);
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    UpdateControl(0);
}

int MSlider::SetProgress(int value) {
    // Negative input is ignored and the current value is returned unchanged.
    if (value < 0) return m_nValue;
    // Passes report=false, so a value set from code sends no notification.
    SetValue(std::clamp(value, m_nMin, m_nMax), false);
    return m_nValue;
}

void MSlider::SetValue(int value, bool report) {
    // Equal values return early, so a drag that stays on one value neither repaints nor sends
    // QN_POSCHANGED again.
    if (value == m_nValue) return;
    m_nValue = value;
    UpdateControl(0);
    if (report) SendMessage(QN_POSCHANGED, WPARAM(m_nValue), 0);
}

BOOL MSlider::SetThumbImage(const char* path, int count) {
    // The thumb is only replaced when the manager loads the image; on any failure the old thumb,
    // or the plain knob, stays.
    if (!m_pManager || !path) return 0;
    const ImgResInfo* thumb = m_pManager->AddImgResInfo(path, count);
    if (!thumb) return 0;
    m_thumb = thumb;
    UpdateControl(0);
    return 1;
}

void MSlider::SetScale(BOOL scale) {
    m_bScale = scale ? 1 : 0;
    UpdateControl(0);
}

void MSlider::SetShowText(BOOL show) {
    m_bShowText = show ? 1 : 0;
    UpdateControl(0);
}

// Frame size of the thumb image, or kPlainThumb when no image is loaded; all thumb geometry goes
// through this.
CSize MSlider::ThumbSize() const { return m_thumb && m_thumb->image ? CSize(m_thumb->frame_width, m_thumb->height) : kPlainThumb; }

CRect MSlider::GetTrackRect() const {
    return CRect(m_rect.left, m_rect.top, m_rect.right - (m_bShowText ? kTextWidth : 0), m_rect.bottom);
}

CRect MSlider::GetThumbRect() const {
    const CRect track = GetTrackRect();
    const CSize size = ThumbSize();
    // room is the thumb's travel, floored at 0 so a track narrower than the thumb pins the thumb
    // at the left.
    const int room = std::max(0, track.Width() - size.cx);
    const int range = m_nMax - m_nMin;
    // The 64-bit product keeps wide ranges from overflowing int; e.g. track 214 wide, thumb 14,
    // min 0, max 100, value 25: room 200, x = left + 200*25/100 = left + 50. A zero range leaves
    // the thumb at the left.
    const int x = track.left + (range > 0 ? int(std::int64_t(room) * (m_nValue - m_nMin) / range) : 0);
    // With a scale the thumb is centred in the height left above the ticks (kTickLength plus a
    // 2-pixel gap), otherwise in the full track height.
    const int y = m_bScale ? track.top + (track.Height() - kTickLength - 2 - size.cy) / 2 : track.top + (track.Height() - size.cy) / 2;
    return CRect(CPoint(x, y), size);
}

int MSlider::MoveThumbPos(CPoint point) {
    const CRect track = GetTrackRect();
    const int room = track.Width() - ThumbSize().cx;
    // Without travel there is nothing to map, so the value stays.
    if (room <= 0) return m_nValue;
    // Each of the (max - min + 1) values owns an equal share of the thumb's travel.
    const int value = m_nMin + int(std::int64_t(point.x - track.left) * (m_nMax - m_nMin + 1) / room);
    // Example: min 0, max 100, room 200, point 100 right of track.left gives 100*101/200 = 50.
    // Points left of the track or past the travel are clamped to min or max, and a change is
    // reported with QN_POSCHANGED.
    SetValue(std::clamp(value, m_nMin, m_nMax), true);
    return m_nValue;
}

BOOL MSlider::OnControlMouseMove(UINT, CPoint point) {
    // While dragging, every move is taken by the slider even outside its rectangle, so the thumb
    // keeps following the mouse.
    if (m_bDragging) {
        MoveThumbPos(point);
        return 1;
    }
    // Hover tracks the thumb only, not the whole track, and a repaint happens only when it flips.
    const bool hover = m_bEnabled && GetThumbRect().PtInRect(point);
    if (hover != m_bHover) {
        m_bHover = hover;
        UpdateControl(0);
    }
    return m_rect.PtInRect(point) ? 1 : 0;
}

BOOL MSlider::OnControlLButtonDown(UINT, CPoint point) {
    // Only a press inside the track starts a drag, and the thumb jumps straight to the pressed
    // point.
    if (!m_bEnabled || !GetTrackRect().PtInRect(point)) return 0;
    m_bDragging = true;
    MoveThumbPos(point);
    UpdateControl(0);
    return 1;
}

BOOL MSlider::OnControlLButtonUp(UINT, CPoint) {
    // A release without a drag started here is not consumed.
    if (!m_bDragging) return 0;
    m_bDragging = false;
    UpdateControl(0);
    // QN_CLICKED goes out on every release that ends a drag, whether or not the value changed.
    SendMessage(QN_CLICKED, WPARAM(m_nValue), 0);
    return 1;
}

BOOL MSlider::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_bEnabled) return 0;
    // direction 1 lowers the value and any other raises it; at either end the clamp leaves it
    // equal, so nothing is sent.
    const int value = std::clamp(m_nValue + (direction == 1 ? -1 : 1), m_nMin, m_nMax);
    if (value != m_nValue) {
        SetValue(value, false);
        SendMessage(QN_CLICKED, WPARAM(m_nValue), 0);
    }
    return 1;
}

void MSlider::DrawControl(DrawContext& dc, CRect) {
    const CRect track = GetTrackRect();
    const CRect thumb = GetThumbRect();
    const int centre_y = thumb.CenterPoint().y;
    if (m_image && m_image->image) {
        const CRect source = m_image->FrameRect(0);
        // cap, half the frame's shorter side, is passed as the left and right margins to
        // DrawImageFrameMID, with the bar centred vertically on the thumb.
        const int cap = std::min(source.Width(), source.Height()) / 2;
        const CRect bar(track.left, centre_y - m_image->height / 2, track.right, centre_y - m_image->height / 2 + m_image->height);
        MRender::DrawImageFrameMID(dc, *m_image->image, bar, source.left, source.top, source.Width(), source.Height(), cap,
                                   0, cap, 0);
    } else {
        // The plain bar runs between the thumb centres at the two ends, so the knob's middle meets
        // the bar's end at min and at max.
        const CRect bar(track.left + thumb.Width() / 2, centre_y - kPlainTrack / 2, track.right - thumb.Width() / 2,
                        centre_y - kPlainTrack / 2 + kPlainTrack);
        dc.FillRoundRect(bar.left, bar.top, bar.Width(), bar.Height(), 2, plain_look::kTrack);
        // The filled part spans from the bar start to the thumb centre, in the accent colour when
        // enabled and the outline colour when not.
        dc.FillRoundRect(bar.left, bar.top, thumb.CenterPoint().x - bar.left, bar.Height(), 2,
                         m_bEnabled ? plain_look::kAccent : plain_look::kOutline);
    }
    if (m_bScale) {
        const int room = track.Width() - thumb.Width();
        for (int i = 0; i < kTickCount; ++i) {
            // kTickCount ticks are spread evenly over the thumb centre's travel, with the first
            // under min and the last under max.
            const double x = track.left + thumb.Width() / 2.0 + room * i / double(kTickCount - 1);
            dc.DrawLine(x, thumb.bottom + 2, x, thumb.bottom + 2 + kTickLength, 1, plain_look::kOutline);
        }
    }
    // Thumb frame: 3 disabled, 2 dragging, 1 hover, 0 normal; a disabled control shows frame 3
    // whatever else is set.
    const int frame = !m_bEnabled ? 3 : m_bDragging ? 2 : m_bHover ? 1 : 0;
    if (m_thumb && m_thumb->image) {
        dc.DrawImage(*m_thumb->image, 0, thumb, m_thumb->FrameRect(frame));
    } else {
        // Plain knob: outline colour when disabled, knob colour at rest, and white with an accent
        // dot inside when hovered or dragged.
        dc.FillEllipse(thumb, frame == 3 ? plain_look::kOutline : frame == 0 ? plain_look::kKnob : Argb(0xFFFFFFFF));
        if (frame == 1 || frame == 2) dc.FillEllipse(thumb.Deflate(4, 4), plain_look::kAccent);
    }
    if (m_bShowText) {
        StringFormat format;
        format.h_align = 2;
        format.v_align = 4;
        // The value is drawn in the kTextWidth column right of the track, which GetTrackRect left
        // free.
        DrawString(dc, std::to_string(m_nValue), GetCaptionFont(), CRect(track.right, m_rect.top, m_rect.right, m_rect.bottom),
                   m_bEnabled ? m_textColor : kDisabledTextColour, format);
    }
}

}  // namespace quorvi
