#include "quorviui/controls/mpicture.h"

namespace quorvi {

MPicture::MPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    m_nImageCount = 1;
}

void MPicture::SetShowMode(enumShowMode mode, int margin) {
    m_layout.SetShowMode(mode, margin);
    Refresh();
}

void MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    m_layout.SetShowModeMID(left, top, right, bottom);
    Refresh();
}

void MPicture::SetCustomRect(CRect rect) {
    m_customRect = rect;
    Refresh();
}

CRect MPicture::GetPictureRect() const {
    return m_customRect.IsRectEmpty() ? m_rect : m_customRect.Offset(m_rect.TopLeft());
}

void MPicture::DrawControl(DrawContext& dc, CRect) {
    // A picture is drawn straight from the decoded image: no state frames to keep, and the image
    // itself is the cache.
    if (m_image) m_layout.Draw(dc, *m_image, GetPictureRect(), 0, CurrentFrame());
}

}  // namespace quorvi
