#pragma once
// What the composite colour controls share: a panel of colour swatches and editors that has no
// look of its own, takes no mouse input or wheel itself, and finds the preset swatch the user chose.

#include "quorviui/colour/ccolor_button.h"
#include "quorviui/controls/mpanel.h"

namespace quorvi {

class ColourComposite : public MPanel {
public:
    // The preset swatches' ids and their group.
    static constexpr UINT kFirstPresetId = 631;
    static constexpr const char* kPresetGroup = "clr_palette_group";
    static constexpr int kSwatchSize = 20;
    static constexpr int kSwatchPitch = 25;

    ColourComposite(MObject* parent, UINT id, CRect rect, BOOL visible);

    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    // The wheel stops here.
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;

    // Asks for a repaint of the composite and of every child.
    void UpdateControlEx(BOOL reset);

protected:
    // Creates preset swatch `index` (id kFirstPresetId + index) with its colour.
    CColorButton* CreatePreset(int index, CRect rect, ColorRef colour);
    CColorButton* Swatch(UINT id) { return dynamic_cast<CColorButton*>(GetControl(id)); }
    // The first checked swatch with an id from first to last, in id order; null when none is.
    CColorButton* FirstCheckedSwatch(UINT first, UINT last);
};

}  // namespace quorvi
