/*
 * Builds a popup menu out of MenuItem controls and places it on screen. NewItem creates each entry
 * through CreateControl and widens the menu to fit its caption; SetMenuPoint then stacks the
 * visible entries and moves the window inside the work area. A sub-menu is another MenuWnd that
 * its entry owns, linked back through m_pParentMenu, and it gets its window only when first shown.
 * A choice at any depth posts to the root menu's owner and closes the root.
 */
#include "quorviui/popup/menu_wnd.h"

#include <algorithm>

#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/render/text.h"

namespace quorvi {
namespace {

// Room the menu keeps after an entry's text, besides the margin before it: every entry draws its text
// clear of the place of a sub-menu's arrow, and entries sit one pixel inside the menu on either side.
constexpr int kTextSlack = MenuItem::kTextRightRoom + 2;

}  // namespace

// Entries take the font current when they are added, so SetMenuFont affects only entries added
// afterwards.
MenuWnd::MenuWnd(MObject* owner) : MPopupWnd(owner), m_fontFamily(Manager::GetFontName()) {}

MenuWnd::~MenuWnd() = default;

BOOL MenuWnd::Create(HWND owner, CPoint at, UINT notify_message, const std::string& back_image, int margin, int width,
                     enumBackMode mode) {
    m_hNotify = owner;
    m_uNotifyMsg = notify_message;
    m_at = at;
    // The width only grows: with the default 120 and a width of 100 the menu stays 120 wide, and
    // captions may widen it later.
    m_nWidth = std::max(m_nWidth, width);
    if (!back_image.empty()) LoadBKImage(back_image);
    SetBackMode(mode, margin);
    if (!MWindow::Create(owner, "Menu Window", kStyle, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, CRect(at, CSize(width, width))))
        return 0;
    // A menu is made for one use: it goes when it closes.
    SetAutoDelete(true);
    return 1;
}

void MenuWnd::SetMenuFont(const std::string& family, int size, int style) {
    m_fontFamily = family;
    m_nFontSize = size;
    m_nFontStyle = style;
}

// `check` has three states: below 0 a plain entry, 0 checkable and unchecked, above 0 checked. An
// 80-pixel caption asks for a width of 80 + 30 + kTextSlack.
MenuItem* MenuWnd::NewItem(const std::string& text, UINT id, int group_value, int check) {
    auto* item = dynamic_cast<MenuItem*>(CreateControl("MenuItem", id, CRect(), text.c_str()));
    if (!item) return nullptr;
    item->SetFont(m_fontFamily, m_nFontSize, m_nFontStyle);
    item->SetTextMargin(kTextMargin);
    item->SetGroupValue(group_value);
    item->SetCheckable(check >= 0);
    item->SetCheck(check > 0);
    if (!text.empty()) {
        const int text_width = MeasureString(text, item->GetCaptionFont()).cx;
        m_nWidth = std::max(m_nWidth, text_width + kTextMargin + kTextSlack);
    }
    // While the menu is on screen, it is laid out again at once so the new entry gets its place.
    if (GetSafeHwnd() && IsWindowVisible()) SetMenuPoint(m_at);
    return item;
}

int MenuWnd::AddMenu(const std::string& text, UINT id, int icon_id, int group_value, int check) {
    MenuItem* item = NewItem(text, id, group_value, check);
    if (item && icon_id != -1) item->SetIconImage(UINT(icon_id));
    // Always -1; entries are found again by id through GetItem.
    return -1;
}

int MenuWnd::AddMenu(const std::string& text, UINT id, const std::string& icon_path, int group_value, int check) {
    MenuItem* item = NewItem(text, id, group_value, check);
    if (item && !icon_path.empty()) item->SetIconImage(icon_path.c_str());
    return -1;
}

MenuWnd* MenuWnd::AddSubMenu(const std::string& text, UINT id) {
    MenuItem* item = NewItem(text, id, 0, -1);
    if (!item) return nullptr;
    if (!text.empty()) m_nWidth = std::max(m_nWidth, MeasureString(text, item->GetCaptionFont()).cx + kTextMargin + kTextSlack);
    // The parent link lets SetMenuPoint place the sub-menu beside this menu and lets GetRootMenu
    // reach the top.
    auto sub = std::make_unique<MenuWnd>(this);
    sub->m_pParentMenu = this;
    sub->SetMenuFont(m_fontFamily, m_nFontSize, m_nFontStyle);
    MenuWnd* result = sub.get();
    // The entry takes ownership, so the returned pointer is valid only as long as the entry lives.
    item->SetPopupMenu(std::move(sub));
    return result;
}

void MenuWnd::AddSeparator() {
    if (MenuItem* item = NewItem({}, 0, 0, -1)) item->SetSeparator(1);
}

MenuItem* MenuWnd::GetItem(UINT id) { return dynamic_cast<MenuItem*>(GetControl(id)); }

BOOL MenuWnd::SetItemTitle(UINT id, const std::string& text) {
    MenuItem* item = GetItem(id);
    if (!item) return 0;
    item->SetTitle(text.c_str());
    return 1;
}

BOOL MenuWnd::SetItemVisible(UINT id, BOOL visible) {
    MenuItem* item = GetItem(id);
    if (!item) return 0;
    item->SetVisible(visible);
    if (GetSafeHwnd() && IsWindowVisible()) SetMenuPoint(m_at);
    return 1;
}

BOOL MenuWnd::SetItemEnable(UINT id, BOOL enable) {
    MenuItem* item = GetItem(id);
    if (!item) return 0;
    item->SetEnabled(enable);
    return 1;
}

BOOL MenuWnd::SetItemCheck(UINT id, BOOL check) {
    MenuItem* item = GetItem(id);
    if (!item) return 0;
    item->SetCheck(check);
    return 1;
}

// Hidden entries add nothing. Three visible entries and one separator give 2*4 + 3*30 + 9 = 107.
int MenuWnd::ContentHeight() const {
    int height = 2 * kPadding;
    for (MControl* control : GetControls())
        if (auto* item = dynamic_cast<MenuItem*>(control); item && item->IsVisible())
            height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
    return height;
}

void MenuWnd::SetMenuPoint(CPoint at) {
    m_at = at;
    const CSize size(m_nWidth, ContentHeight());
    // Entries start kPadding below the top, so the last one ends kPadding above the bottom of the
    // window ContentHeight sized.
    int y = kPadding;
    for (MControl* control : GetControls()) {
        auto* item = dynamic_cast<MenuItem*>(control);
        if (!item || !item->IsVisible()) continue;
        const int height = item->IsSeparator() ? kSeparatorHeight : kItemHeight;
        item->SetControlRect(CRect(1, y, size.cx - 1, y + height));
        y += height;
    }
    WindowSystem& ws = WindowSystem::Instance();
    const CRect work = ws.GetWorkArea(GetSafeHwnd() ? GetSafeHwnd() : m_hNotify);
    int x = at.x, top = at.y;
    // Past the right edge a sub-menu opens on the other side of its parent; past the bottom a menu
    // opens upwards from the point.
    if (x + size.cx > work.right) x = m_pParentMenu ? at.x - size.cx - m_pParentMenu->GetMenuWidth() : work.right - size.cx;
    // A sub-menu is lifted so it ends at the bottom of the work area; a root menu flips so it ends
    // at the point.
    if (top + size.cy > work.bottom) top = m_pParentMenu ? work.bottom - size.cy : at.y - size.cy;
    // Left and top are clamped last, so a menu larger than the work area shows its top-left
    // corner.
    x = std::max(x, work.left);
    top = std::max(top, work.top);
    SetWindowPos(0, x, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pm.Invalidate();
}

BOOL MenuWnd::ShowMenu() {
    if (!GetSafeHwnd()) return 0;
    SetMenuPoint(m_at);
    ShowWindow(SW_SHOW);
    return 1;
}

BOOL MenuWnd::ShowAsSubMenu(MenuWnd* parent, CPoint at) {
    if (!GetSafeHwnd()) {
        // A sub-menu never takes activation: the menu it belongs to stays the active window.
        const DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
        if (!MWindow::Create(parent->GetSafeHwnd(), "Menu Window", kStyle, ex_style, CRect(at, CSize(m_nWidth, m_nWidth))))
            return 0;
    }
    SetMenuPoint(at);
    // SW_SHOWNA leaves activation with the root, so the root's OnNcActivate check does not close
    // the tree.
    ShowWindow(SW_SHOWNA);
    return 1;
}

MenuWnd* MenuWnd::GetRootMenu() {
    MenuWnd* menu = this;
    while (menu->m_pParentMenu) menu = menu->m_pParentMenu;
    return menu;
}

bool MenuWnd::IsMenuWindow(HWND hwnd) const {
    // Zero never matches. The search recurses through each entry's sub-menu, so windows at any
    // depth count.
    if (hwnd != 0 && hwnd == m_hWnd) return true;
    for (MControl* control : GetControls())
        if (auto* item = dynamic_cast<MenuItem*>(control); item && item->GetPopupMenu() && item->GetPopupMenu()->IsMenuWindow(hwnd))
            return true;
    return false;
}

void MenuWnd::OnItemHovered(MenuItem* hovered) {
    for (MControl* control : GetControls())
        if (auto* item = dynamic_cast<MenuItem*>(control); item && item != hovered) item->ShowPopupMenu(0);
}

LRESULT MenuWnd::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM) {
    // Only a chosen entry is posted (not the press before it), so the owner hears once per choice.
    if (code != QN_CLICKED) return 0;
    MenuWnd* root = GetRootMenu();
    // The root's owner and message are used, so a choice inside a sub-menu reaches the same
    // window. Nothing is posted when the root has no owner or no message.
    if (root->m_hNotify && root->m_uNotifyMsg) WindowSystem::Instance().PostMessage(root->m_hNotify, root->m_uNotifyMsg, wparam, LPARAM(id));
    // CloseWindow only posts WM_CLOSE, so the self-deleting menu stays alive while this handler
    // returns.
    root->CloseWindow();
    return 0;
}

BOOL MenuWnd::OnNcActivate(BOOL active) {
    if (!active) {
        // Activation moving to one of the menu's own windows keeps it open; anywhere else closes
        // the whole menu, without a message.
        MenuWnd* root = GetRootMenu();
        if (!root->IsMenuWindow(WindowSystem::Instance().GetActiveWindow())) root->CloseWindow();
    }
    return MPopupWnd::OnNcActivate(active);
}

}  // namespace quorvi
