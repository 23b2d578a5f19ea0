#pragma once
// Controls that show one chosen state and ignore the mouse, so the gallery can set the states of a
// control side by side (normal, hover, pressed, disabled; checked or not).

#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mbutton.h"

namespace gallery {

using quorvi::BOOL;
using quorvi::CPoint;

template <typename Button>
class PinnedButton : public Button {
public:
    using Button::Button;
    // 0 normal, 1 hover, 2 pressed, 3 disabled.
    void Pin(int state) {
        if (state == quorvi::MButton::kStateDisabled) this->SetEnabled(0);
        else this->SetState(state);
    }
    BOOL OnControlMouseMove(quorvi::UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonDown(quorvi::UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonUp(quorvi::UINT, CPoint) override { return 0; }
};

template <typename Check>
class PinnedCheck : public Check {
public:
    using Check::Check;
    // 0-3 as a button, plus 4 when checked.
    void Pin(int state) {
        const int base = state % quorvi::CCheckButton::kCheckedOffset;
        if (base == 3) this->SetEnabled(0);
        this->m_nBaseState = base;
        this->SetCheckLook(state >= quorvi::CCheckButton::kCheckedOffset);
    }
    BOOL OnControlMouseMove(quorvi::UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonDown(quorvi::UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonUp(quorvi::UINT, CPoint) override { return 0; }
};

// The captions of the states, in frame order.
inline const char* const kStateNames[] = {"normal", "hover", "pressed", "disabled"};
inline const char* const kCheckStateNames[] = {"normal",         "hover",         "pressed",         "disabled",
                                               "checked normal", "checked hover", "checked pressed", "checked disabled"};

}  // namespace gallery
