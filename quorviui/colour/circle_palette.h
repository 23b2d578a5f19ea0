#pragma once
// A colour wheel: a picture stretched over the control and a small ring (the thumb) at the last
// picked point. A press, or a drag of more than 5 pixels, within 65 pixels of the centre picks the
// colour shown on screen at that point and reports it with notification 27 (lparam = COLORREF).
// The wheel picture comes from the window's image cache through SetImage.

#include "quorviui/base/colour.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class CirclePalette : public MControlFont {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStateOverThumb = 1;
    static constexpr int kStateDragging = 2;
    // Points farther from the centre than this are off the wheel.
    static constexpr int kPickRadius = 65;
    // While dragging, moves of at most this many pixels on both axes are ignored.
    static constexpr int kDragThreshold = 5;
    static constexpr int kThumbHalf = 5;

    CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // Moves the thumb to `point` and picks the colour shown there; nothing happens off the wheel or
    // when the thumb would not move. Always 0.
    int MoveThumbPos(CPoint point);
    // Puts the thumb where the wheel shows the colour's hue and saturation, for a colour chosen
    // elsewhere (a swatch, the sliders), without picking or reporting anything. The wheel shows every
    // colour at full brightness, so a darker one points at its brightest form, and black and greys at
    // white. Nothing moves for the colour picked last, or without a wheel picture; a wheel not placed
    // yet shows the colour once it is.
    void PointAt(ColorRef colour);
    // Distance of the point from the control's centre, truncated.
    int GetDistance(CPoint point) const;
    ColorRef GetSelectColor() const { return m_selectColor; }
    CRect GetThumbRect() const { return m_thumbRect; }
    int GetState() const { return m_nState; }

private:
    CPoint Centre() const;
    void PlaceThumb(CPoint point);
    // The colour the window shows at `point` (client coordinates).
    ColorRef ColourOnScreen(CPoint point);

    CRect m_thumbRect;
    int m_nState = kStateIdle;
    CPoint m_lastPoint;
    ColorRef m_selectColor{0x0000FF};
    bool m_picked = false;   // the thumb is where m_selectColor was picked
    bool m_pointed = false;  // a colour was pointed at since the last pick
};

}  // namespace quorvi
