#pragma once
// The complete colour editor: a row of preset swatches, a hue and lightness palette with its
// saturation bar, a swatch of the current colour, red, green and blue spin buttons and the colour
// as six hexadecimal digits, all kept in step. Whichever part the user changes, the others follow
// and the composite reports the colour with notification 27 (lparam = COLORREF); the parts'
// own notifications pass on to the owner too, except the palette's, which the composite answers.

#include <string>

#include "quorviui/colour/colour_composite.h"

namespace quorvi {

class MEdit;
class MPalette;
class MSpinButton;

class CColorPalette : public ColourComposite {
public:
    static constexpr UINT kPaletteId = 620;
    static constexpr UINT kCurrentSwatchId = 622;
    static constexpr UINT kFirstLabelId = 650;
    static constexpr UINT kRedSpinId = 654;
    static constexpr UINT kGreenSpinId = 655;
    static constexpr UINT kBlueSpinId = 656;
    static constexpr UINT kHexEditId = 657;
    static constexpr int kPresetCount = 8;
    static constexpr const char* kCurrentGroup = "clr_sel_group";
    static constexpr const char* kThumbImage = "img_palette_thumb.png";

    CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    void InitControl(PaintManager* manager) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    // The labels, the spin buttons and the hexadecimal field take the colour.
    void SetTextColor(Argb colour) override;
    // The spin buttons and the hexadecimal field take the skin; returns 1.
    BOOL SetImage(const char* path, int count) override;
    using MPanel::SetImage;

    // The palette's colour; 0 before the palette exists.
    ColorRef GetSelectColor();
    // Selects the colour in the palette only.
    void SetSelectColor(ColorRef colour);
    void SetThumbImage(const std::string& file_name);

private:
    MPalette* Palette();
    MSpinButton* Spin(UINT id);
    MEdit* HexEdit();
    void LayOut(CRect rect);
    static constexpr unsigned kSpins = 1;
    static constexpr unsigned kPalette = 2;
    static constexpr unsigned kHex = 4;
    // The parts named in `parts` show `colour`, then the current swatch and the owner follow.
    void Follow(ColorRef colour, unsigned parts);
    void ShowInSpins(ColorRef colour);
    void ShowInHex(ColorRef colour);
    // The current swatch follows the colour while it is checked, and the owner learns it.
    void SetSelItemColor(ColorRef colour);
};

}  // namespace quorvi
