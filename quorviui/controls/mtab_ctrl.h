#pragma once
// A strip of tabs (horizontal or vertical), each with an optional image of state frames (normal,
// hover, selected), a text, an id, a tooltip and the page it shows. Pressing a tab sends
// notification 9 with its index; releasing it on the same tab selects it: the selected tab's page
// is shown, the others hidden, and notification 2 carries the index. With the animation on, the new
// page slides in from the side of the old tab.

#include <string>
#include <vector>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

enum TAB_TYPE { TAB_TYPE_HORIZONTAL = 0, TAB_TYPE_VERTICAL = 1 };

struct TabItemInfo {
    int state = 0;  // 0 normal, 1 hover, 2 pressed
    const ImgResInfo* image = nullptr;
    int frame_count = 3;
    int width = 0;
    int height = 0;
    CRect rect;  // window coordinates
    std::string text;
    UINT id = 0;
    std::string tooltip;
    MControl* page = nullptr;
    BOOL visible = 1;
};

class MTabCtrl : public MControlFont {
public:
    static constexpr int kDefaultItemWidth = 80;
    static constexpr int kDefaultFrames = 3;
    static constexpr UINT kSlideTimerKey = 100;
    static constexpr UINT kSlideIntervalMs = 30;
    static constexpr int kSlideSteps = 10;

    MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlTimer() override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;

    // Adds a tab; frame_count -1 means 3; width 0 means the image's frame width (or the default
    // width without an image). Returns its index.
    int InsertItem(UINT id, const std::string& text, const std::string& image_path, MControl* page, int frame_count = -1,
                   int width = 0);
    BOOL DeleteItem(int index);
    int GetItemCount() const { return int(m_items.size()); }
    UINT GetItemID(int index) const;
    const TabItemInfo* GetItemInfo(int index) const;
    BOOL SetItemText(int index, const std::string& text);
    BOOL SetItemVisible(int index, BOOL visible);
    BOOL GetItemVisible(int index) const;
    BOOL SetItemWidth(int index, int width, BOOL refresh = 1);
    BOOL SetItemHeight(int index, int height, BOOL refresh = 1);
    // Selects a tab: ignored (returning the selection) when it is already selected or out of range;
    // otherwise returns the previous selection.
    int SetSelectItem(int index);
    int GetSelectItem() const { return m_nSelected; }
    int GetPrevSelectItem() const { return m_nPrevSelected; }
    void SetTabTooltip(int index, const std::string& text);
    void ClearTabTooltip();
    // Lays the tabs out again.
    void RefreshItems();
    // Creates a page as a child of the tab control (pages then lie inside the control's rectangle,
    // beside the strip set with SetTabCtrlHeight or SetTabCtrlWidth).
    MControl* CreatePanel(const char* class_name, UINT id, CRect rect);
    void SetTabType(TAB_TYPE type);
    TAB_TYPE GetTabType() const { return m_type; }
    // Padding before the first tab and on the far side, across and along the strip.
    void SetLeftRightPading(int left, int right);
    void SetTopBottomPading(int top, int bottom);
    // The strip's height (horizontal) or width (vertical) when the control also holds the pages.
    void SetTabCtrlHeight(int height);
    void SetTabCtrlWidth(int width);
    // Size of tabs without image or explicit size.
    void SetItemSize(int width, int height);
    void EnableAnimateChangeTab(BOOL enable) { m_bAnimate = enable ? 1 : 0; }
    BOOL IsAnimating() const { return m_bSliding; }
    // The area repainted when the selection changes (the pages' area); empty: each page's own.
    void SetUpdateRect(CRect rect) { m_updateRect = rect; }
    // The tab under a window point, or -1.
    int IndexAt(CPoint point) const;
    CRect GetStripRect() const;

private:
    bool IsValid(int index) const { return index >= 0 && index < GetItemCount(); }
    void ShowPages();
    void StartSlide(int from, int to);
    void StopSlide();
    void SetHover(int index);

    std::vector<TabItemInfo> m_items;
    int m_nSelected = -1;
    int m_nPrevSelected = -1;
    int m_nHover = -1;
    int m_nPressed = -1;
    TAB_TYPE m_type = TAB_TYPE_HORIZONTAL;
    CSize m_itemSize{kDefaultItemWidth, 0};
    int m_padLeft = 0, m_padRight = 0, m_padTop = 0, m_padBottom = 0;
    int m_nStrip = 0;  // 0: the whole control is the strip
    CRect m_updateRect;
    BOOL m_bAnimate = 0;
    BOOL m_bSliding = 0;
    int m_nSlide = 0;   // how far the new page has come in, up to the page's extent
    int m_nSlideSign = 1;
};

}  // namespace quorvi
