// Menus, balloon tips and the busy window, each opened by a button.

#include "examples/gallery/gallery_page.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/core/notifications.h"
#include "quorviui/popup/loading_wnd.h"
#include "quorviui/popup/mair_bladder.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/popup/menu_wnd.h"

namespace gallery {

using namespace quorvi;

namespace {

// The same ID adds the sub-menu and finds it again in the screenshot step.
constexpr UINT kProfilesItem = 120;

MButton* OpenerButton(GalleryPage& page, const char* text, const char* caption) {
    auto* button = page.Create<MButton>("MButton", page.Cell(160, caption), text);
    button->SetImage("btn_apply.png", 4);
    return button;
}

// A menu as the tray would show it: commands, a separator, a language group and a sub-menu.
MenuWnd* OpenMenu(MDialog& dialog, CPoint at) {
    auto* menu = new MenuWnd(&dialog);
    // When Create fails, auto-delete is turned off, the menu is deleted here and nullptr tells the
    // callers that nothing opened.
    if (!menu->Create(dialog.GetSafeHwnd(), at, kMenuMessage, "bk_menu.png", 8, 160, BACK_MODE_STRETCH)) {
        menu->SetAutoDelete(false);
        delete menu;
        return nullptr;
    }
    menu->AddMenu("Open Tastrel", 100);
    menu->AddMenu("Check for updates", 101);
    menu->AddSeparator();
    menu->AddMenu("English", 110, -1, 1, 1);
    menu->AddMenu("Deutsch", 111, -1, 2, 0);
    MenuWnd* profiles = menu->AddSubMenu("Profiles", kProfilesItem);
    // The three profiles get IDs 121 to 123, right after kProfilesItem, and only the first gets 1
    // as the last argument.
    for (UINT i = 0; i < 3; ++i) profiles->AddMenu("Profile " + std::to_string(i + 1), 121 + i, -1, int(i), i == 0 ? 1 : 0);
    menu->AddMenu("Disabled entry", 130);
    // Disabled after it is added, since SetItemEnable finds the entry by its ID.
    menu->SetItemEnable(130, 0);
    menu->AddSeparator();
    menu->AddMenu("Exit", 200);
    // Shown only after every entry and the sub-menu are in place.
    menu->ShowMenu();
    return menu;
}

CPoint ScreenPoint(MDialog& dialog, CPoint client) {
    // ClientToScreen converts the point in place, and the copy is returned.
    dialog.ClientToScreen(client);
    return client;
}

}  // namespace

void BuildPopups(GalleryPage& page) {
    MDialog& dialog = page.Dialog();
    // One row of openers, far enough apart that the three popups do not cover each other.
    page.Row("MenuWnd, MAirBladder, LoadingWnd", 30);
    MButton* menu_button = OpenerButton(page, "Open a menu", "menu: checks, a sub-menu");
    // An empty 120-wide cell spaces out the openers; the 160 below does the same.
    page.Cell(120);
    MButton* tip_button = OpenerButton(page, "Show a balloon", "the dialog's message (5 s)");
    page.Cell(160);
    MButton* busy_button = OpenerButton(page, "Open the busy window", "closes with its button");

    auto open_menu = [&dialog, menu_button] {
        // The menu opens 24 below the button's bottom-left corner, converted to screen coordinates
        // because the menu is its own window.
        return OpenMenu(dialog, ScreenPoint(dialog, CPoint(menu_button->GetRect().left, menu_button->GetRect().bottom + 24)));
    };
    page.OnNotify(menu_button->GetControlID(), [open_menu](UINT code, WPARAM, LPARAM) {
        if (code == QN_CLICKED) open_menu();
    });
    page.OnScreenshot([open_menu] {
        MenuWnd* menu = open_menu();
        // A failed Create gives an empty list, so the screenshot shows no menu.
        if (!menu) return std::vector<MDialog*>();
        // The picture shows the sub-menu open as well.
        MenuItem* profiles = menu->GetItem(kProfilesItem);
        profiles->ShowPopupMenu(1);
        // Both windows are returned, so SaveScreenshot composes the menu and its open sub-menu and
        // then destroys them.
        return std::vector<MDialog*>{menu, profiles->GetPopupMenu()};
    });

    auto show_tip = [&dialog, tip_button] {
        CPoint at = dialog.GetAirBladderPoint(tip_button, AIRBLADDER_TYPE_TOP);
        // 22 is added to the y of the point that GetAirBladderPoint returns.
        at.y += 22;
        dialog.SetAirBladderMsg("This name is already used by another profile.", at, AIRBLADDER_TYPE_TOP);
    };
    page.OnNotify(tip_button->GetControlID(), [show_tip](UINT code, WPARAM, LPARAM) {
        if (code == QN_CLICKED) show_tip();
    });
    page.OnScreenshot([&dialog, show_tip] {
        show_tip();
        // The balloon is the paint manager's own; SaveScreenshot does not destroy it and hides it
        // with ShowAirBladder(0, 0) instead, and a failed cast gives nullptr, which it skips.
        return std::vector<MDialog*>{dynamic_cast<MDialog*>(dialog.GetPaintManager().GetAirBladder())};
    });

    auto open_busy = [&dialog, busy_button] {
        // Auto-delete is on once the window exists; it is turned off again before the manual
        // delete when CreateDlg fails.
        auto* busy = new LoadingWnd(&dialog);
        busy->SetAutoDelete(true);
        const CPoint at = ScreenPoint(dialog, CPoint(busy_button->GetRect().left, busy_button->GetRect().bottom + 24));
        // A 220 by 200 window, 24 below the button's bottom-left corner.
        if (!busy->CreateDlg(dialog.GetSafeHwnd(), CRect(at, CSize(220, 200)))) {
            busy->SetAutoDelete(false);
            delete busy;
            return static_cast<LoadingWnd*>(nullptr);
        }
        return busy;
    };
    page.OnNotify(busy_button->GetControlID(), [open_busy](UINT code, WPARAM, LPARAM) {
        if (code == QN_CLICKED) open_busy();
    });
    // When open_busy fails, the list holds nullptr, which SaveScreenshot drops before composing.
    page.OnScreenshot([open_busy] { return std::vector<MDialog*>{open_busy()}; });
}

}  // namespace gallery
