#pragma once
// One entry of a MenuWnd: text with an optional icon, a check mark within a named group, an
// optional sub-menu, or a separator line. A press reports notification 7 (lparam 1) to the menu,
// the release inside reports 2 with the item's group value; an item with a sub-menu opens it
// instead.

#include <memory>
#include <string>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MenuWnd;

class MenuItem : public MControlFont {
public:
    static constexpr const char* kDefaultGroup = "Menu Group";
    static constexpr int kCheckLeft = 10;
    static constexpr int kArrowRight = 14;
    // Room every entry keeps right of its text, where an entry with a sub-menu draws its arrow.
    static constexpr int kTextRightRoom = kArrowRight + 6;

    MenuItem(MObject* parent, UINT id, CRect rect, const char* text = nullptr, BOOL visible = 1, BOOL enabled = 1);
    ~MenuItem() override;

    const char* GetClassName() const override { return "MenuItem"; }
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // A checkable item shows a mark when checked; checking clears the rest of its group.
    void SetCheckable(BOOL checkable) { m_bCheckable = checkable ? 1 : 0; }
    BOOL IsCheckable() const { return m_bCheckable; }
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bCheck; }
    void SetGroupName(const std::string& name) { m_strGroup = name; }
    const std::string& GetGroupName() const { return m_strGroup; }
    void SetGroupValue(int value) { m_nGroupValue = value; }
    int GetGroupValue() const { return m_nGroupValue; }
    void ResetGroupCheck();
    // Icons from the program's PNG resources or the skin folder.
    BOOL SetIconImage(UINT resource_id);
    BOOL SetIconImage(const char* path);
    // A picture the item keeps for itself (one drawn at run time, such as another program's icon),
    // shown at its own size; null removes the icon.
    BOOL SetIconImage(std::unique_ptr<Image> image);
    bool HasIcon() const { return m_icon != nullptr && m_icon->image != nullptr; }
    void SetSeparator(BOOL separator) { m_bSeparator = separator ? 1 : 0; }
    BOOL IsSeparator() const { return m_bSeparator; }
    void SetTextMargin(int margin) { m_nTextMargin = margin; }
    void SetHoverColor(Argb colour) { m_hoverColor = colour; }

    // The sub-menu opened from this item (owned by the item), or null.
    MenuWnd* GetPopupMenu() const { return m_pSubMenu.get(); }
    void SetPopupMenu(std::unique_ptr<MenuWnd> menu);
    // Opens (beside the item) or hides the sub-menu; 0 without one.
    BOOL ShowPopupMenu(BOOL show);
    // The menu this item belongs to.
    MenuWnd* GetParentMenu() const;
    BOOL IsHovered() const { return m_bHover; }

private:
    bool HasGroupPartners();

    BOOL m_bCheckable = 0;
    BOOL m_bCheck = 0;
    std::string m_strGroup = kDefaultGroup;
    int m_nGroupValue = 0;
    const ImgResInfo* m_icon = nullptr;
    std::unique_ptr<ImgResInfo> m_ownIcon;
    BOOL m_bSeparator = 0;
    int m_nTextMargin = 30;
    Argb m_hoverColor;
    std::unique_ptr<MenuWnd> m_pSubMenu;
    bool m_bHover = false;
    bool m_bPressed = false;
};

}  // namespace quorvi
