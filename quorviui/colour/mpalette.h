#pragma once
// A hue and lightness field with a saturation bar beside it. The selection is kept in the HSL units
// of hsl.h; the field (hue across, lightness down) and the bar (saturation down, for the selected
// hue and lightness) are computed into one bitmap and drawn stretched to the pallet height. An
// optional thumb image beside the bar marks the saturation.
//
// Notifications (27): a press that changes the colour (wparam = the colour), every move while the
// bar is dragged (wparam 0), and the release that ends a drag of the field when the colour moved.

#include <memory>
#include <string>

#include "quorviui/colour/hsl.h"
#include "quorviui/core/mcontrol_font.h"
#include "quorviui/render/image.h"

namespace quorvi {

class MPalette : public MControlFont {
public:
    static constexpr int kFieldColumns = 360;
    static constexpr int kFieldRows = 200;
    // The field is drawn from this row down: the darkest rows are left out.
    static constexpr int kFirstFieldRow = 20;
    static constexpr int kBarColumn = 370;
    static constexpr int kBitmapWidth = 400;
    static constexpr int kDefaultPalletHeight = 150;
    static constexpr int kDefaultBarWidth = 16;
    static constexpr int kThumbFrames = 4;

    MPalette(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    // The wheel is swallowed.
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;

    ColorRef GetSelectColor() const { return HslToRgb(m_hsl); }
    // Selects the colour without notifying.
    void SetSelectColor(ColorRef colour);
    Hsl GetSelection() const { return m_hsl; }
    // Loads the thumb image from the skin folder; a failed load leaves no thumb image. Returns 0.
    int SetThumbImage(const std::string& file_name);
    bool HasThumbImage() const { return m_thumb != nullptr; }
    // Takes effect for the field and bar rectangles at the next SetControlRect.
    void SetPalletHeight(int height);
    int GetPalletHeight() const { return m_nPalletHeight; }
    CRect GetFieldRect() const { return m_fieldRect; }
    CRect GetBarRect() const { return m_barRect; }
    CPoint GetRingPoint() const { return m_ringPoint; }
    // The computed field and bar, as drawn before stretching.
    const Surface& GetPaletteBitmap() const { return m_bitmap; }

private:
    void LayOut(CRect rect);
    void PlaceRing();
    void UpdatePaletteData();
    void UpdateBarData();
    void SelectFromField(CPoint point);
    void SelectFromBar(CPoint point);
    // Reports the colour when it differs from the last one reported.
    void NotifyIfChanged();

    Surface m_bitmap;
    std::unique_ptr<Image> m_thumb;
    CSize m_thumbFrame;
    Hsl m_hsl{180, 200, 120};
    ColorRef m_lastColor;  // made from m_hsl, so it comes after it
    int m_nPalletHeight = kDefaultPalletHeight;
    int m_nBarWidth = kDefaultBarWidth;
    CPoint m_ringPoint;
    CRect m_fieldRect;
    CRect m_barRect;
    bool m_bBarDragging = false;
    bool m_bFieldDragging = false;
};

}  // namespace quorvi
