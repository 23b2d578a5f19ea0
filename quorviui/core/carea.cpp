/*
 * Renders the control into a cached surface and copies that cache to the target on each draw. The
 * cache is rebuilt when m_bUpdate is clear or its size no longer matches the rect. With a
 * transparency set, the cache first takes what lies under the control, and a solid fill is blended
 * over it as a vertical or horizontal gradient. Otherwise the cache is filled opaque, with an
 * optional frame.
 */
#include "quorviui/core/carea.h"

#include "quorviui/render/mrender.h"

namespace quorvi {

CArea::CArea(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled) : MControl(parent, id, rect, visible, enabled) {}

void CArea::SetTransparent(int start, int end, ColorRef colour) {
    m_nAlphaStart = start;
    m_nAlphaEnd = end;
    m_fillColor = colour;
    if (m_bVisible) UpdateControl(1);
}

void CArea::SetFrame(BOOL frame, Argb colour, int) {
    m_bFrame = frame;
    m_frameColor = colour;
    if (m_bVisible) UpdateControl(1);
}

void CArea::RenderCache(DrawContext& dc) {
    const CSize size = m_rect.Size();
    UpdateMemDC(dc, size.cx, size.cy);
    const CRect local(CPoint(), size);
    DrawContext cache(m_cache);
    // Copies what lies beneath the control into the cache, so the blend below has a background to
    // mix with.
    cache.Blit(local, dc.Target(), m_rect.TopLeft());
    if (m_nAlphaStart != 0 || m_nAlphaEnd != 0) {
        Surface fill(size);
        DrawContext fill_dc(fill);
        MRender::FillSolidRect(fill_dc, local, m_fillColor);
        if (m_nDirection == 1) MRender::DrawVerticalTransition(cache, fill, local, local, m_nAlphaStart, m_nAlphaEnd);
        else MRender::DrawHorizontalTransition(cache, fill, local, local, m_nAlphaStart, m_nAlphaEnd);
        // Returning here means a blended area never gets a frame.
        return;
    }
    if (m_bFrame) {
        // Fills the whole cache with the frame colour, then fills it again one pixel in from each
        // edge, leaving a one-pixel border.
        cache.FillRectReplace(local, m_frameColor);
        MRender::FillSolidRect(cache, local.Deflate(1, 1), m_fillColor);
    } else {
        MRender::FillSolidRect(cache, local, m_fillColor);
    }
}

void CArea::DrawControl(DrawContext& dc, CRect) {
    if (m_rect.IsRectEmpty()) return;
    // A size change forces a rebuild even when the cache is still marked valid.
    if (!m_bUpdate || m_cacheSize != m_rect.Size()) RenderCache(dc);
    dc.Blit(m_rect, m_cache, CPoint());
}

}  // namespace quorvi
