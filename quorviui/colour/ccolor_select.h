#pragma once
// A column of seven preset colour swatches (red, green, blue, yellow, magenta, cyan, white). A press
// on one reports its colour with notification 27 (wparam = its index, lparam = the colour); the
// swatches' own notifications pass on to the owner as well.

#include "quorviui/colour/colour_composite.h"

namespace quorvi {

class CColorSelect : public ColourComposite {
public:
    static constexpr int kSwatchCount = 7;

    CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    void InitControl(PaintManager* manager) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;

    // 0-6 checks that swatch (the others of the group clear); -1 unchecks all; anything else is ignored.
    void SetColorIndex(int index);
    // The column has no colour of its own.
    ColorRef GetSelectColor() const { return ColorRef(0); }
    void SetSelectColor(ColorRef) {}
};

}  // namespace quorvi
