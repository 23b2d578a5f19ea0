/*
 * Keeps the value between 0 and m_nMax, and m_nMax never drops below 1, so GetDoneWidth can divide
 * by it. Changes to the value, the maximum, the images or the caption call Refresh. The busy
 * animation advances on the timer registered in InitControl, and only while the control is
 * running. DrawControl paints either the image pair, with the foreground clipped to the done
 * width, or a plain track and bar, and then the caption.
 */
#include "quorviui/controls/mprogress.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {

MProgress::MProgress(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

// The timer is registered once the control is attached to a manager. OnControlTimer ignores its
// ticks while the bar is not running.
void MProgress::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    AddMTimer();
}

int MProgress::SetProgress(int value) {
    if (!m_bEnabled || value < 0) return m_nValue;
    // Values above the maximum are clamped: with max 100, a value of 150 stores 100.
    value = std::min(value, m_nMax);
    if (value != m_nValue) {
        m_nValue = value;
        Refresh();
    }
    return m_nValue;
}

BOOL MProgress::SetMaxProgress(int max) {
    // A maximum below 1 is refused, so the division in GetDoneWidth stays defined.
    if (max < 1) return 0;
    m_nMax = max;
    // The current value follows a smaller maximum down: value 80 with a new max of 50 becomes 50.
    m_nValue = std::min(m_nValue, m_nMax);
    Refresh();
    return 1;
}

void MProgress::SetRun(BOOL run, int start) {
    // The tick counter restarts whether running starts or stops. Stopping leaves the value where
    // it is, and starting clamps `start`, so -5 begins at 0.
    SetRunning(run);
    m_nTicks = 0;
    if (run) {
        m_nValue = std::clamp(start, 0, m_nMax);
        Refresh();
    }
}

BOOL MProgress::OnControlTimer() {
    // Only every kTicksPerStep-th tick advances: ticks 1 and 2 return 0, and the third moves the
    // value.
    if (!m_bRunning || ++m_nTicks < kTicksPerStep) return 0;
    m_nTicks = 0;
    // The value wraps before reaching the maximum: with max 100, value 99 goes to 0, so max itself
    // is never shown while running.
    m_nValue = m_nValue + 1 >= m_nMax ? 0 : m_nValue + 1;
    Refresh();
    return 1;
}

const ImgResInfo* MProgress::LoadImage(const char* path) {
    // Without a manager or a path, null is returned, and UseImage then returns 0 and leaves the
    // slot unchanged.
    return m_pManager && path ? m_pManager->AddImgResInfo(path, 1) : nullptr;
}

const ImgResInfo* MProgress::LoadImage(UINT resource_id) {
    return m_pManager ? m_pManager->AddImgResInfo(resource_id, "PNG", 1, false) : nullptr;
}

BOOL MProgress::UseImage(const ImgResInfo*& slot, const ImgResInfo* image) {
    if (!image) return 0;
    slot = image;
    Refresh();
    return 1;
}

BOOL MProgress::SetBackGroundImage(const char* path) { return UseImage(m_back, LoadImage(path)); }
BOOL MProgress::SetBackGroundImage(UINT resource_id) { return UseImage(m_back, LoadImage(resource_id)); }
BOOL MProgress::SetForeGroundImage(const char* path) { return UseImage(m_fore, LoadImage(path)); }
BOOL MProgress::SetForeGroundImage(UINT resource_id) { return UseImage(m_fore, LoadImage(resource_id)); }

void MProgress::EnableShowText(BOOL show) {
    if (bool(show) == bool(m_bShowText)) return;
    m_bShowText = show ? 1 : 0;
    Refresh();
}

std::string MProgress::GetCaptionText() const {
    if (!m_bShowText) return {};
    // Example: title "Load " at value 42 gives "Load 42%" with max 100, and "Load 42" with max
    // 200.
    return m_strTitle + std::to_string(m_nValue) + (m_nMax == 100 ? "%" : "");
}

// Example: value 25 of max 100 on a 200-pixel control gives 50. The 64-bit product avoids overflow
// on wide controls.
int MProgress::GetDoneWidth() const { return int(std::int64_t(m_nValue) * m_rect.Width() / m_nMax); }

void MProgress::DrawBar(DrawContext& dc, const ImgResInfo& image, const CRect& area) {
    if (!image.image) return;
    // Stretched along the bar only: the rounded ends keep their shape.
    const int cap = std::min(image.frame_width, area.Height()) / 2;
    const CRect source = image.FrameRect(0);
    MRender::DrawImageFrameMID(dc, *image.image, area, source.left, source.top, source.Width(), source.Height(), cap, 0,
                               cap, 0);
}

void MProgress::DrawControl(DrawContext& dc, CRect) {
    const CRect done(m_rect.left, m_rect.top, m_rect.left + GetDoneWidth(), m_rect.bottom);
    if (m_back || m_fore) {
        if (m_back) DrawBar(dc, *m_back, m_rect);
        // The foreground is laid out over the whole control and clipped to the done part, so the
        // image keeps its full-length shape as progress grows.
        if (m_fore && !done.IsRectEmpty()) {
            ClipScope scope(dc, done);
            DrawBar(dc, *m_fore, m_rect);
        }
    } else {
        // The plain look draws the full track and then the done part on top, using the outline
        // colour when the control is disabled.
        const CRect bar(m_rect.left, m_rect.bottom - kPlainBarHeight, m_rect.right, m_rect.bottom);
        dc.FillRect(bar, plain_look::kTrack);
        dc.FillRect(CRect(bar.left, bar.top, done.right, bar.bottom), m_bEnabled ? plain_look::kAccent : plain_look::kOutline);
    }
    if (const std::string caption = GetCaptionText(); !caption.empty()) {
        StringFormat centred;
        centred.h_align = 1;
        centred.v_align = 4;
        // In the plain look, the caption is centred in the space above the bar so the two do not
        // overlap.
        const CRect box = m_back || m_fore ? m_rect : CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom - kPlainBarHeight);
        DrawString(dc, caption, GetCaptionFont(), box, m_bEnabled ? m_textColor : kDisabledTextColour, centred);
    }
}

}  // namespace quorvi
