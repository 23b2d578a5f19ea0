/*
 * Counts timer ticks and steps the shown frame after every fifth, wrapping at the image's frame
 * count; loading an image stops the animation at frame 0, and SetRunState restarts the tick count.
 */
#include "quorviui/controls/cgif_picture.h"

namespace quorvi {

CGifPicture::CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPicture(parent, id, rect, visible, enabled) {}

void CGifPicture::InitControl(PaintManager* manager) {
    MPicture::InitControl(manager);
    AddMTimer();
}

BOOL CGifPicture::SetImage(const char* path, int count) {
    if (!MPicture::SetImage(path, count)) return 0;
    m_nFrames = m_image->image->FrameCount();
    m_nFrame = 0;
    SetRunning(0);
    return 1;
}

BOOL CGifPicture::SetRunState(BOOL run, int frame) {
    if (m_nFrames < 2) return 0;
    m_nTicks = 0;
    SetRunning(run);
    ShowFrame(frame);
    return 1;
}

void CGifPicture::SetMouseMoveActive(bool active) {
    m_bMouseMoveActive = active;
    // The base routing keeps m_bMouseOutside current while this is set.
    m_bTrackInside = active ? 1 : 0;
}

void CGifPicture::ShowFrame(int frame) {
    if (m_nFrames <= 0) return;
    frame %= m_nFrames;
    // Negative frames wrap as well: with 4 frames, -1 becomes 3.
    if (frame < 0) frame += m_nFrames;
    if (frame == m_nFrame) return;
    m_nFrame = frame;
    UpdateControl(0);
}

BOOL CGifPicture::OnControlTimer() {
    // In hover-only mode a pointer outside pauses the animation without counting ticks.
    if (!m_bRunning || (m_bMouseMoveActive && m_bMouseOutside)) return 0;
    // With kTicksPerFrame 5, ticks 1 to 4 return 0 and the fifth shows the next frame and returns
    // 1.
    if (++m_nTicks < kTicksPerFrame) return 0;
    m_nTicks = 0;
    ShowFrame(m_nFrame + 1);
    return 1;
}

}  // namespace quorvi
