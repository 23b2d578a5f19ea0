/*
 * Reveals a picture gradually. SetRun resets the shown amount and sets the running flag. Each
 * OnControlTimer tick adds a step until the full width (or height, in top mode) is reached.
 * DrawControl clips the picture's normal drawing to GetRevealRect. InitControl has to run so that
 * the control is registered for timer ticks.
 */
#include "quorviui/controls/cslider_picture.h"

#include <algorithm>

namespace quorvi {

CSliderPicture::CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPicture(parent, id, rect, visible, enabled) {}

void CSliderPicture::InitControl(PaintManager* manager) {
    MPicture::InitControl(manager);
    AddMTimer();
}

int CSliderPicture::FullExtent() const { return m_mode == SLIDER_MODE_TOP ? m_rect.Height() : m_rect.Width(); }

void CSliderPicture::SetRun(BOOL run, SLIDER_MODE mode) {
    if (run) {
        m_mode = mode;
        m_nRevealed = 0;
    } else if (m_nRevealed < 0) {
        m_nRevealed = FullExtent();
    }
    SetRunning(run);
    UpdateControl(0);
}

CRect CSliderPicture::GetRevealRect() const {
    if (m_nRevealed < 0) return m_rect;
    // The shown amount is capped at the current extent, so shrinking the control after a reveal
    // does not push the rectangle past its edges.
    const int shown = std::min(m_nRevealed, FullExtent());
    switch (m_mode) {
        case SLIDER_MODE_TOP: return CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.top + shown);
        case SLIDER_MODE_RIGHT: return CRect(m_rect.right - shown, m_rect.top, m_rect.right, m_rect.bottom);
        default: return CRect(m_rect.left, m_rect.top, m_rect.left + shown, m_rect.bottom);
    }
}

BOOL CSliderPicture::OnControlTimer() {
    if (!m_bRunning) return 0;
    const int full = FullExtent();
    // Each step is a hundredth of the extent but at least one pixel: 250 px grows by 2 per tick,
    // 50 px by 1.
    m_nRevealed = std::min(full, m_nRevealed + std::max(1, full / kStepsToFull));
    if (m_nRevealed >= full) SetRunning(0);
    UpdateControl(0);
    return 1;
}

void CSliderPicture::DrawControl(DrawContext& dc, CRect clip) {
    const CRect shown = GetRevealRect();
    // At the start of a run zero pixels are revealed, so nothing is drawn.
    if (shown.IsRectEmpty()) return;
    ClipScope scope(dc, shown);
    MPicture::DrawControl(dc, clip);
}

}  // namespace quorvi
