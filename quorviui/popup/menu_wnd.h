#pragma once
// A skinned context menu: a popup window titled "Menu Window" listing MenuItem entries. Choosing an
// entry posts the menu's message to its owner window (wparam: the entry's group value, lparam: its
// id) and closes the menu, so the owner gets exactly one message per chosen entry. The menu closes
// without posting anything when another window becomes active, and deletes itself when it closes
// (sub-menus belong to their entry instead).

#include <memory>
#include <string>

#include "quorviui/popup/mpopup_wnd.h"

namespace quorvi {

class MenuItem;

class MenuWnd : public MPopupWnd {
public:
    static constexpr DWORD kStyle = 0x80B;
    static constexpr int kItemHeight = 30;
    static constexpr int kSeparatorHeight = 9;
    static constexpr int kTextMargin = 30;
    static constexpr int kPadding = 4;
    static constexpr int kFontSize = 13;

    explicit MenuWnd(MObject* owner = nullptr);
    ~MenuWnd() override;

    // Makes the (hidden) window at `at`, `width` wide; the background comes from a skin file when
    // one is named. `notify_message` is posted to `owner` for a chosen entry.
    BOOL Create(HWND owner, CPoint at, UINT notify_message, const std::string& back_image, int margin, int width,
                enumBackMode mode);
    // Adds an entry; `check` -1 makes a plain entry, 0 or 1 a checkable one. Icons come from a
    // program PNG resource (id other than -1) or a skin file. Returns -1, as the entries are known
    // by id.
    int AddMenu(const std::string& text, UINT id, int icon_id = -1, int group_value = 0, int check = -1);
    int AddMenu(const std::string& text, UINT id, const std::string& icon_path, int group_value = 0, int check = -1);
    // Adds an entry that opens a sub-menu and returns that sub-menu to be filled.
    MenuWnd* AddSubMenu(const std::string& text, UINT id);
    void AddSeparator();
    BOOL SetItemTitle(UINT id, const std::string& text);
    BOOL SetItemVisible(UINT id, BOOL visible);
    BOOL SetItemEnable(UINT id, BOOL enable);
    BOOL SetItemCheck(UINT id, BOOL check);
    MenuItem* GetItem(UINT id);
    void SetMenuFont(const std::string& family, int size, int style);

    // Lays the entries out and places the menu at `at` (screen), kept inside the work area.
    void SetMenuPoint(CPoint at);
    // Lays out at the point given to Create and shows the menu, active.
    BOOL ShowMenu();

    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    BOOL OnNcActivate(BOOL active) override;

    int GetMenuWidth() const { return m_nWidth; }
    HWND GetNotifyWindow() const { return m_hNotify; }
    UINT GetNotifyMessage() const { return m_uNotifyMsg; }
    MenuWnd* GetParentMenu() const { return m_pParentMenu; }
    MenuWnd* GetRootMenu();
    // Whether `hwnd` is this menu's window or one of its sub-menus' windows.
    bool IsMenuWindow(HWND hwnd) const;

private:
    friend class MenuItem;
    MenuItem* NewItem(const std::string& text, UINT id, int group_value, int check);
    // An entry got the pointer: sub-menus of the other entries close.
    void OnItemHovered(MenuItem* item);
    // Shows this menu as the sub-menu of `item` of `parent`.
    BOOL ShowAsSubMenu(MenuWnd* parent, CPoint at);
    int ContentHeight() const;

    HWND m_hNotify = 0;
    UINT m_uNotifyMsg = 0;
    CPoint m_at;
    int m_nWidth = 120;
    std::string m_fontFamily;
    int m_nFontSize = kFontSize;
    int m_nFontStyle = 0;
    MenuWnd* m_pParentMenu = nullptr;
};

}  // namespace quorvi
