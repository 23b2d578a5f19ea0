/*
 * Draws a battery from two skin images, or from a plain outline when they are absent, with the
 * level as text beside it, and animates a charging sweep. SetBatteryInfo stores the level, turns
 * the timer on or off and restarts the sweep. OnControlTimer moves the sweep up in steps and wraps
 * it back to the level. DrawControl shows the fill for GetShownLevel.
 */
#include "quorviui/controls/battery_ctrl.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {
namespace {

// The outline drawn when no images are set.
constexpr CSize kPlainBattery(40, 20);

}  // namespace

BatteryCtrl::BatteryCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    // The one image slot holds the charging mark drawn over the icon.
    m_nImageCount = 1;
}

void BatteryCtrl::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The timer is added here; SetBatteryInfo decides through SetRunTimer whether it runs.
    AddMTimer();
}

BOOL BatteryCtrl::SetBatteryIcon(const char* frame_path, const char* fill_path) {
    // Needs the manager set by InitControl; before that the call fails and the old images stay.
    if (!m_pManager || !frame_path || !fill_path) return 0;
    const ImgResInfo* frame = m_pManager->AddImgResInfo(frame_path, 1);
    const ImgResInfo* fill = m_pManager->AddImgResInfo(fill_path, 1);
    // Both images must load, or neither is kept.
    if (!frame || !fill) return 0;
    m_frame = frame;
    m_fill = fill;
    Refresh();
    return 1;
}

void BatteryCtrl::SetBatteryInfo(int level, BOOL charging) {
    level = std::clamp(level, 0, 100);
    charging = charging ? 1 : 0;
    // Unchanged input returns early, so repeated calls do not restart the sweep.
    if (level == m_nLevel && charging == m_bCharging) return;
    m_nLevel = level;
    m_bCharging = charging;
    // The charging sweep is the battery's only animation.
    SetRunTimer(m_bCharging);
    m_nSweep = level;
    m_nTicks = 0;
    Refresh();
}

BOOL BatteryCtrl::OnControlTimer() {
    if (!m_bCharging || ++m_nTicks < kTicksPerSweepStep) return 0;
    m_nTicks = 0;
    // Every 30 ticks the sweep moves 10 points. Example, level 35: 35, 45, ... 95, 100, then back
    // to 35.
    m_nSweep = m_nSweep >= 100 ? m_nLevel : std::min(100, m_nSweep + kSweepStep);
    UpdateControl(0);
    return 1;
}

void BatteryCtrl::DrawControl(DrawContext& dc, CRect) {
    // The icon takes the outline image's frame size, so the fill is clipped in outline
    // coordinates.
    const CSize size = m_frame && m_frame->image ? CSize(m_frame->frame_width, m_frame->height) : kPlainBattery;
    const CRect icon(CPoint(m_rect.left, m_rect.top + (m_rect.Height() - size.cy) / 2), size);
    const int shown = GetShownLevel();
    if (m_frame && m_fill) {
        if (m_frame->image) dc.DrawImage(*m_frame->image, 0, icon, m_frame->FrameRect(0));
        if (m_fill->image && shown > 0) {
            // Clipping shows the left part of the fill: at 40 percent on a 50-wide icon, 20 pixels
            // show.
            ClipScope scope(dc, CRect(icon.left, icon.top, icon.left + icon.Width() * shown / 100, icon.bottom));
            dc.DrawImage(*m_fill->image, 0, CRect(icon.TopLeft(), CSize(m_fill->frame_width, m_fill->height)), m_fill->FrameRect(0));
        }
    } else {
        // Plain look: the body leaves 3 pixels on the right for the terminal, which covers the
        // middle third of the height.
        const CRect body(icon.left, icon.top, icon.right - 3, icon.bottom);
        dc.StrokeRoundRect(body.left + 0.5, body.top + 0.5, body.Width() - 1, body.Height() - 1, 3, 1, plain_look::kOutlineHover);
        dc.FillRect(CRect(body.right, icon.top + size.cy / 3, icon.right, icon.bottom - size.cy / 3), plain_look::kOutlineHover);
        const CRect inner = body.Deflate(3, 3);
        dc.FillRect(CRect(inner.left, inner.top, inner.left + inner.Width() * shown / 100, inner.bottom),
                    shown <= 20 ? plain_look::kWaiting : plain_look::kPresent);
    }
    if (m_bCharging && m_image && m_image->image)
        dc.DrawImage(*m_image->image, 0, CRect(icon.TopLeft(), CSize(m_image->frame_width, m_image->height)), m_image->FrameRect(0));
    StringFormat format;
    format.v_align = 4;
    const Font font{GetCaptionFont().family, double(kFontSize), m_fontStyle};
    // The text shows the real level, not the sweep.
    DrawString(dc, std::to_string(m_nLevel) + "%", font, CRect(icon.right + kTextGap, m_rect.top, m_rect.right, m_rect.bottom),
               m_textColor, format);
}

}  // namespace quorvi
