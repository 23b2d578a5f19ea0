#pragma once
// A combo box that shows a colour instead of text. A click reports notification 2 to the owner,
// which opens its colour picker and marks the combo box open meanwhile (SetIsOpen), so it keeps
// its pressed look.

#include "quorviui/base/colour.h"
#include "quorviui/controls/mcombo_box.h"

namespace quorvi {

class CColorCombo : public MComboBox {
public:
    CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void SetAreaColor(ColorRef colour);
    ColorRef GetAreaColor() const { return m_colour; }
    void SetIsOpen(BOOL open);
    BOOL IsOpen() const { return m_bOpen; }

protected:
    void OnClicked() override;
    int SkinFrame(int state) const override;
    std::string GetCaptionText() const override { return {}; }
    void DrawOverSkin(DrawContext& cache, const CRect& slot, int state) override;

private:
    ColorRef m_colour{0xFFFFFF};
    BOOL m_bOpen = 0;
};

}  // namespace quorvi
