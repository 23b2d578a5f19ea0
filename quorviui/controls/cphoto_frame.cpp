/*
 * Draws a framed picture that is clicked like a button. SetPhotoFrame loads the frame image
 * through the manager, and the show-mode setters go to the picture layout; each change ends with a
 * repaint. DrawSkin, given the current state frame, paints the frame first and then the picture on
 * top of it.
 */
#include "quorviui/controls/cphoto_frame.h"

#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, nullptr, visible, enabled) {}

BOOL CPhotoFrame::SetPhotoFrame(const char* path, int count) {
    // The manager comes from InitControl, so this fails before then; a failed load leaves the
    // previous frame in place.
    if (!m_pManager || !path) return 0;
    const ImgResInfo* frame = m_pManager->AddImgResInfo(path, count);
    if (!frame) return 0;
    m_frame = frame;
    Refresh();
    return 1;
}

void CPhotoFrame::SetShowMode(enumShowMode mode, int margin) {
    m_layout.SetShowMode(mode, margin);
    Refresh();
}

void CPhotoFrame::SetShowModeMID(int left, int top, int right, int bottom) {
    m_layout.SetShowModeMID(left, top, right, bottom);
    Refresh();
}

void CPhotoFrame::DrawSkin(DrawContext& cache, const CRect& slot, int frame, int margin) {
    // The frame is the mount; the picture sits inside its border.
    if (m_frame && m_frame->image) {
        const CRect source = m_frame->FrameRect(frame);
        MRender::DrawImageFrame(cache, *m_frame->image, slot, source.left, source.top, source.Width(), source.Height(),
                                margin);
    }
    // With a frame, the picture is shrunk by the margin on every side, so a 100x80 slot with
    // margin 6 leaves 88x68; without a frame it fills the slot.
    if (m_image) m_layout.Draw(cache, *m_image, m_frame ? slot.Deflate(margin, margin) : slot);
}

}  // namespace quorvi
