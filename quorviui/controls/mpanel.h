#pragma once
// A container whose content may be larger than itself: children are placed in content coordinates
// (window coordinates as if nothing were scrolled), the panel shows the part its scroll bars select,
// hands children the mouse in content coordinates, and scrolls with the wheel. Its two scroll bars
// are its first children, ids 1 (vertical, along the right edge) and 2 (horizontal, along the
// bottom); they see window coordinates. The owner sets the content size with SetVirtualHeight and
// SetVirtualWidth, again after every resize.

#include "quorviui/controls/mscroll.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MPanel : public MControlFont {
public:
    static constexpr int kScrollBarSize = 7;
    static constexpr UINT kVerticalBarId = 1;
    static constexpr UINT kHorizontalBarId = 2;
    static constexpr int kRowStep = 40;

    MPanel(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    // Children created by class name, owned by the panel and attached to its window.
    MControl* CreateControl(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible = 1,
                            BOOL enabled = 1);
    MControl* CreateArea(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible = 1,
                         BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL DrawSubControls(DrawContext& dc, CRect clip) override;
    void SetUpdate(BOOL update, DWORD color = 0) override;
    BOOL OnMousePointChange(CPoint& point) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;
    // Moves and resizes the panel and its bars; the content size starts again at 0.
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;

    void SetVirtualHeight(int height);
    int GetVirtualHeight() const { return m_nVirtualHeight; }
    void SetVirtualWidth(int width);
    int GetVirtualWidth() const { return m_nVirtualWidth; }
    void SetEnableScroll(BOOL enable);
    BOOL GetEnableScroll() const { return m_bEnableScroll; }
    CScrollVertical* GetScrollVertical() const { return m_pVScroll; }
    CScrollHorizontal* GetScrollHorizontal() const { return m_pHScroll; }
    // How far the content is scrolled: content coordinates = window coordinates + this offset.
    CPoint GetScrollOffset() const;
    // Shifts the drawn content by `offset` window pixels without moving it for the mouse (a tab
    // page slides in this way).
    void SetSlideOffset(CPoint offset);
    CPoint GetSlideOffset() const { return m_slide; }

protected:
    static bool IsScrollBar(const MControl* control) { return control && SeesWindowPoint(control); }
    // Whether the content is taller (wider) than the panel and scrolling is on.
    bool ScrollsVertically() const { return m_bEnableScroll && m_nVirtualHeight > m_rect.Height(); }
    bool ScrollsHorizontally() const { return m_bEnableScroll && m_nVirtualWidth > m_rect.Width(); }
    void UpdateScrollBars();

private:
    // Renders the children into a surface of the panel's size whose coordinates are the content's,
    // then shows it: children draw and cache themselves as if nothing were scrolled.
    void DrawShifted(DrawContext& dc, CRect clip, CPoint shift);

    CScrollVertical* m_pVScroll;
    CScrollHorizontal* m_pHScroll;
    int m_nVirtualHeight = 0;
    int m_nVirtualWidth = 0;
    BOOL m_bEnableScroll = 1;
    CPoint m_slide;
    Surface m_content;
};

// A page of a tab control: a panel that scrolls only when scrolling is turned on.
class MTabLayout : public MPanel {
public:
    MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible = 1);
};

}  // namespace quorvi
