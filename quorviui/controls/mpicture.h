#pragma once
// A picture from the skin folder drawn into the control's rectangle (or a rectangle of its own) by
// its show mode: natural size at the top-left, or stretched by the nine-grid rule.

#include "quorviui/controls/picture_layout.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MPicture : public MControlFont {
public:
    MPicture(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;

    void SetShowMode(enumShowMode mode, int margin);
    void SetShowModeMID(int left, int top, int right, int bottom);
    // Where the picture goes, relative to the control's top-left corner; empty = the whole control.
    void SetCustomRect(CRect rect);
    CRect GetPictureRect() const;

protected:
    // The frame of an animation to draw (still pictures have one).
    virtual int CurrentFrame() const { return 0; }

    PictureLayout m_layout;
    CRect m_customRect;
};

}  // namespace quorvi
