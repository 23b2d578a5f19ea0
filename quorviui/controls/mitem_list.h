#pragma once
// Rows of equal height that a list control draws itself, in a panel whose vertical bar scrolls
// them: row geometry, the row under the pointer, the hover and selection highlight, and keeping
// the panel's content height equal to the rows'. The list box and the combo box's drop-down list
// build on it.

#include "quorviui/controls/mpanel.h"

namespace quorvi {

class MItemList : public MPanel {
public:
    static constexpr int kDefaultItemHeight = 30;

    MItemList(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;

    void SetItemHeight(int height);
    int GetItemHeight() const { return m_nItemHeight; }
    virtual int GetItemCount() const = 0;
    // Height of all rows together.
    int GetListHeight() const { return GetItemCount() * m_nItemHeight; }
    // Row `index` where it is drawn now (window coordinates, scrolled); empty for a bad index.
    CRect GetItemRect(int index) const;
    // The row under a window point, or -1.
    int IndexAt(CPoint point) const;
    int GetCurSel() const { return m_nSelected; }
    int GetHoverItem() const { return m_nHover; }
    void SetSelectColor(Argb colour) { m_selectColor = colour; }
    void SetHoverColor(Argb colour) { m_hoverColor = colour; }
    // Scrolls so that row `index` is in view.
    void EnsureVisible(int index);

protected:
    virtual void DrawItem(DrawContext& dc, const CRect& row, int index) = 0;
    // Selects a row (-1 for none) and repaints; returns whether it changed.
    bool Select(int index);
    // The rows changed in number: the content height follows, selection and hover stay in range.
    void RowsChanged();

    int m_nItemHeight = kDefaultItemHeight;
    int m_nSelected = -1;
    int m_nHover = -1;
    Argb m_selectColor;
    Argb m_hoverColor;
};

}  // namespace quorvi
