#pragma once
// A row of level cells for the values min .. max (0 .. 15 at first), lit up to the current value.
// Cells are (width - cells x 5) / cells wide with 5-pixel gaps, 12 pixels high from the top. A
// click on a cell chooses its value and, when that changed, sends notification 2 with the value.

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MLevelCtrl : public MControlFont {
public:
    static constexpr int kGap = 5;
    static constexpr int kCellHeight = 12;

    MLevelCtrl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // Clamps to the range; returns the value.
    int SetLevelValue(int value);
    int GetLevelValue() const { return m_nValue; }
    // Refused (0) when min > max; the value is clamped into the new range.
    BOOL SetRangeValue(int min, int max);
    int GetCellCount() const { return m_nMax - m_nMin + 1; }
    // Cell `index` (0 for the value min) in window coordinates.
    CRect GetCellRect(int index) const;
    // The value of the cell under the point, or -1 when there is none.
    int ValueAt(CPoint point) const;

private:
    int m_nMin = 0;
    int m_nMax = 15;
    int m_nValue = 0;
    bool m_bPressed = false;
};

}  // namespace quorvi
