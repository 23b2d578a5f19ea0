#pragma once
// A check box: an indicator drawn from an eight-frame skin (frames 0-3 normal, hover, pressed and
// disabled unchecked, 4-7 the same checked) with the caption beside it. A click (press and release
// inside) toggles it and sends notification 2; Space while focused, or the hot key, toggles it and
// sends 7 with the new check in lparam.

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class CCheckButton : public MControlFont {
public:
    static constexpr int kStateCount = 8;
    static constexpr int kCheckedOffset = 4;
    // Space between the indicator and the caption.
    static constexpr int kCaptionGap = 6;

    CCheckButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL SetControlFocus(BOOL focus) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) override;

    // Ignored while disabled; returns the check the button has afterwards.
    BOOL SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bCheck; }
    // The visual state: 0-3 as the base state, plus 4 when checked.
    int GetState() const { return m_nBaseState + (m_bCheck ? kCheckedOffset : 0); }

protected:
    // The check a click or Space gives (a radio button never unchecks itself).
    virtual BOOL ToggledCheck() const { return m_bCheck ? 0 : 1; }
    // Applies a new check (a radio button also clears its group).
    virtual void ApplyCheck(BOOL check) { SetCheckLook(check); }
    // Reports a change the user made with the mouse or the keyboard.
    virtual void NotifyToggled(bool by_key);
    // The indicator's size and look; the skin's state frame by default.
    virtual CSize IndicatorSize() const;
    virtual void DrawIndicator(DrawContext& cache, const CRect& box, int state);
    StringFormat GetCaptionFormat() const override;
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;
    // Stores the check and repaints when it changed; no group rule, no notification.
    void SetCheckLook(BOOL check);

    BOOL m_bCheck = 0;
    int m_nBaseState = 0;
    bool m_bPressed = false;
};

}  // namespace quorvi
