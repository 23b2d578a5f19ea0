#pragma once
// An on/off switch drawn from two skins, one for off and one for on, each cut into state frames
// (normal, hover, pressed, disabled), with the caption beside it. A click toggles it and sends
// notification 2 with the new state in lparam; so does Space while it has focus.

#include "quorviui/controls/ccheck_button.h"

namespace quorvi {

class CSwitchButton : public CCheckButton {
public:
    CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    using CCheckButton::SetImage;
    // The "off" and "on" skins, both cut into `count` frames. 0 when either cannot be loaded.
    BOOL SetImage(const char* off_path, const char* on_path, int count);
    // Unlike the check box, the switch's check may be set while it is disabled.
    BOOL SetCheck(BOOL check);

protected:
    void NotifyToggled(bool by_key) override;
    CSize IndicatorSize() const override;
    void DrawIndicator(DrawContext& cache, const CRect& box, int state) override;

private:
    const ImgResInfo* m_off = nullptr;
    const ImgResInfo* m_on = nullptr;
};

}  // namespace quorvi
