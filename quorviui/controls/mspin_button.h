#pragma once
// A number with up and down arrows: the arrows (held down they repeat) and the Up and Down keys
// step the value, typed digits are appended to it ("%d%d") unless that passes the digit limit, in
// which case the digit alone becomes the value. Above the maximum it wraps to the minimum and below
// the minimum to the maximum. Every change repaints and sends notification 28.

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MSpinButton : public MControlFont {
public:
    static constexpr int kArrowWidth = 16;
    static constexpr UINT kRepeatTimerKey = 1;
    static constexpr UINT kRepeatDelayMs = 400;
    static constexpr UINT kRepeatIntervalMs = 80;

    MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL SetControlFocus(BOOL focus) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;
    BOOL OnControlTimer() override;

    // Sets the value (clamped to the range) without notifying.
    void SetCurValue(int value);
    int GetCurValue() const { return m_nValue; }
    // Refused (0) when min > max; the value is clamped into the new range.
    BOOL SetRange(int min, int max);
    int GetMinValue() const { return m_nMin; }
    int GetMaxValue() const { return m_nMax; }
    // How many digits may be typed (at least 1).
    void SetLimitLength(int digits);
    // The arrow images (four state frames each); without them chevrons are drawn.
    BOOL SetSpinImage(const char* up_path, const char* down_path, int count = 4);

    // Steps by one (up: +1) with wrapping, as the arrows and keys do.
    void Step(bool up);
    // Appends a typed digit as the keys do.
    void TypeDigit(int digit);
    CRect GetUpRect() const;
    CRect GetDownRect() const;

private:
    enum Part { kNone, kUp, kDown };
    Part PartAt(CPoint point) const;
    void Change(int value);
    void DrawArrow(DrawContext& dc, const CRect& box, Part part, bool up);

    int m_nValue = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nLimit = 3;
    const ImgResInfo* m_up = nullptr;
    const ImgResInfo* m_down = nullptr;
    Part m_hover = kNone;
    Part m_pressed = kNone;
    bool m_bRepeating = false;
};

}  // namespace quorvi
