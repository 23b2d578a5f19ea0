#pragma once
// A skinned button whose tooltip text can instead appear as a balloon tip (while hovered, while
// hovered when disabled, or when pressed, as its AIRBLADDER_MODE says).

#include "quorviui/controls/mbutton.h"
#include "quorviui/popup/air_bladder_types.h"

namespace quorvi {

class CImageButton : public MButton {
public:
    CImageButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);
    ~CImageButton() override;

    using MControl::SetTooltip;
    // The text of the tooltip, or of the balloon when a balloon mode is chosen.
    void SetTooltip(const std::string& text);
    void SetAirBladderMode(AIRBLADDER_MODE mode);
    AIRBLADDER_MODE GetAirBladderMode() const { return m_airBladderMode; }

    BOOL OnControlMouseMove(UINT flags, CPoint point) override;

protected:
    void OnPressed() override;
    void OnHoverChanged(bool inside) override;

private:
    void ShowBalloon(bool show);

    std::string m_strBalloon;
    AIRBLADDER_MODE m_airBladderMode = AIRBLADDER_MODE_NONE;
    bool m_bBalloonShown = false;
};

}  // namespace quorvi
