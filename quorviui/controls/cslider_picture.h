#pragma once
// A picture that is revealed step by step on the animation tick: growing from the left, from the
// top, or from the right edge towards the left, by one hundredth of its size per tick.

#include "quorviui/controls/mpicture.h"

namespace quorvi {

enum SLIDER_MODE { SLIDER_MODE_LEFT = 1, SLIDER_MODE_TOP = 2, SLIDER_MODE_RIGHT = 3 };

class CSliderPicture : public MPicture {
public:
    static constexpr int kStepsToFull = 100;

    CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlTimer() override;

    // Starts revealing the picture from nothing (run 1) or stops where it is (run 0).
    void SetRun(BOOL run, SLIDER_MODE mode);
    SLIDER_MODE GetMode() const { return m_mode; }
    // How much is shown, in pixels along the reveal direction.
    int GetRevealed() const { return m_nRevealed; }
    // The part of the control that is shown now.
    CRect GetRevealRect() const;

private:
    int FullExtent() const;

    SLIDER_MODE m_mode = SLIDER_MODE_LEFT;
    int m_nRevealed = -1;  // -1: never run, the whole picture shows
};

}  // namespace quorvi
