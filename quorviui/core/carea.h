#pragma once
// A plain coloured rectangle used as background: opaque, framed, or blended over what lies below it
// with an alpha that runs from one edge to the other.

#include "quorviui/base/colour.h"
#include "quorviui/core/mcontrol.h"

namespace quorvi {

class CArea : public MControl {
public:
    CArea(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    // Transparency percentages at the start and the end (0 = opaque, 100 = invisible); both 0
    // fills opaque.
    void SetTransparent(int start, int end, ColorRef colour);
    void SetFrame(BOOL frame, Argb colour, int width = 1);
    void SetDirection(int direction) { m_nDirection = direction; }
    void DrawControl(DrawContext& dc, CRect clip) override;

    ColorRef GetFillColor() const { return m_fillColor; }
    int GetAlphaStart() const { return m_nAlphaStart; }
    int GetAlphaEnd() const { return m_nAlphaEnd; }

private:
    void RenderCache(DrawContext& dc);

    int m_nAlphaStart = 80;
    int m_nAlphaEnd = 80;
    int m_nDirection = 1;  // 1 vertical, 0 horizontal
    ColorRef m_fillColor{0xFFFFFF};
    BOOL m_bFrame = 0;
    Argb m_frameColor{0xFF050505};
};

}  // namespace quorvi
