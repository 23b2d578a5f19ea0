#pragma once
// A slider for a value min .. max: a track image and a thumb image (four state frames), or a plain
// track and knob without them. The thumb follows the mouse while the button is held (notification 8
// with the value on every change), releasing sends 2; the wheel steps the value by one and sends 2.
// Optional tick marks below the track and the value as text at its right.

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MSlider : public MControlFont {
public:
    static constexpr int kTextWidth = 40;
    static constexpr int kTickCount = 11;
    static constexpr CSize kPlainThumb{14, 14};
    static constexpr int kPlainTrack = 4;

    MSlider(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;

    // Clamps to max (and min); negative values change nothing. Returns the value.
    int SetProgress(int value);
    int GetProgress() const { return m_nValue; }
    void SetMinProgress(int min);
    void SetMaxProgress(int max);
    int GetMinProgress() const { return m_nMin; }
    int GetMaxProgress() const { return m_nMax; }
    // Moves the thumb to the value under a point of the track (clamped), repaints and reports 8
    // when the value changed. Returns the value.
    int MoveThumbPos(CPoint point);
    BOOL SetThumbImage(const char* path, int count = 4);
    void SetScale(BOOL scale);
    void SetShowText(BOOL show);
    CRect GetTrackRect() const;
    CRect GetThumbRect() const;

private:
    CSize ThumbSize() const;
    void SetValue(int value, bool report);

    int m_nValue = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    const ImgResInfo* m_thumb = nullptr;
    BOOL m_bScale = 0;
    BOOL m_bShowText = 0;
    bool m_bDragging = false;
    bool m_bHover = false;
};

}  // namespace quorvi
