#pragma once
// The spin button of the colour editors: a spin button drawn with the "img_spin_up.png" and
// "img_spin_down.png" arrows whose number can be typed. A click on the number opens a digits-only
// field over it (as many digits as the maximum has); when the field closes (Return, a click
// elsewhere, the focus leaving) the typed number becomes the value, clamped to the range, and a
// change is reported with notification 28. The field's own notifications stay inside.

#include "quorviui/controls/mspin_button.h"

namespace quorvi {

class MEditEx;

class CSpinButton : public MSpinButton {
public:
    static constexpr const char* kUpImage = "img_spin_up.png";
    static constexpr const char* kDownImage = "img_spin_down.png";
    // The typing field's id among the spin button's children.
    static constexpr UINT kFieldId = 1;

    CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;
    void SetTextColor(Argb colour) override;

    MEditEx* GetEditField() const { return m_pField; }
    bool IsTyping() const;

private:
    CRect FieldRect() const;
    void OpenField();
    // Takes the typed number as the value.
    void CommitField();

    MEditEx* m_pField = nullptr;
};

}  // namespace quorvi
