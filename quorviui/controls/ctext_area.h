#pragma once
// A background area with a caption: the area is a CArea (opaque, framed or blended) and the caption
// is drawn over it by the alignment codes.

#include "quorviui/core/carea.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class CTextArea : public MControlFont {
public:
    CTextArea(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void SetControlRect(CRect rect) override;
    void DrawControl(DrawContext& dc, CRect clip) override;

    void SetTransparent(int start, int end, ColorRef colour);
    void SetFrame(BOOL frame, Argb colour, int width = 1);
    const CArea& GetArea() const { return *m_pArea; }

protected:
    StringFormat GetCaptionFormat() const override;

private:
    CArea* m_pArea;  // owned as this control's background area
};

}  // namespace quorvi
