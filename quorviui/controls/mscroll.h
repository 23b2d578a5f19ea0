#pragma once
// A scroll bar: a position 0 .. max range over content one page larger, moved by dragging the
// thumb, by clicking the track (a page at a time towards the click) or in rows by its owner. Every
// change made with the mouse is reported with notification 8 and the new position.

#include "quorviui/core/mcontrol.h"
#include "quorviui/render/image_cache.h"

namespace quorvi {

class MScroll : public MControl {
public:
    static constexpr int kMinThumb = 16;

    MScroll(MObject* parent, UINT id, CRect rect, BOOL visible = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // Range, position, page size and row step at once; the position is clamped to the range.
    void SetScrollInfo(int max, int pos, int page, int row);
    void SetScrollMaxRange(int max);
    int GetScrollMaxRange() const { return m_nMax; }
    // Moves without reporting; returns whether the position changed.
    BOOL SetScrollCurrentPos(int pos);
    // Moves and reports the new position (notification 8) when it changed.
    BOOL SetScrollCurrentPosEx(int pos);
    int GetScrollCurrentPos() const { return m_nPos; }
    void SetScrollSize(int page);
    int GetScrollSize() const { return m_nPage; }
    void SetRowStep(int row) { m_nRow = row > 0 ? row : 1; }
    int GetRowStep() const { return m_nRow; }
    // To the end of the range.
    void SetScrollFinalPos() { SetScrollCurrentPos(m_nMax); }
    // Moves by `rows` row steps (negative: back) and reports the change.
    BOOL ScrollRow(int rows);
    // Whether the thumb is being dragged.
    BOOL IsChanging() const { return m_bChanging; }
    CRect GetThumbRect() const;
    virtual bool IsVertical() const = 0;

protected:
    // The library resource the bar is drawn from (vertical or horizontal scroll image).
    virtual UINT ImageResource() const = 0;

private:
    // Moves to the position under a thumb placed at `thumb_start` along the track.
    void MoveRange(int thumb_start);
    int TrackLength() const;
    int ThumbLength() const;
    int Along(CPoint p) const { return IsVertical() ? p.y - m_rect.top : p.x - m_rect.left; }

    int m_nMax = 0;
    int m_nPos = 0;
    int m_nPage = 0;
    int m_nRow = 1;
    BOOL m_bChanging = 0;
    int m_nGrab = 0;  // where along the thumb it was grabbed
    bool m_bHover = false;
    UINT m_nImageResource = 0;
    const ImgResInfo* m_pImage = nullptr;
};

class CScrollVertical : public MScroll {
public:
    CScrollVertical(MObject* parent, UINT id, CRect rect, BOOL visible = 1) : MScroll(parent, id, rect, visible) {}
    bool IsVertical() const override { return true; }

protected:
    UINT ImageResource() const override;
};

class CScrollHorizontal : public MScroll {
public:
    CScrollHorizontal(MObject* parent, UINT id, CRect rect, BOOL visible = 1) : MScroll(parent, id, rect, visible) {}
    bool IsVertical() const override { return false; }

protected:
    UINT ImageResource() const override;
};

}  // namespace quorvi
