/*
 * Exercises the popup menu against a headless owner dialog: each test opens a MenuWnd, drives
 * mouse input through the input functions, pumps messages, then checks what the owner recorded and
 * whether the menu window still exists. OwnerDialog records each kMenuMessage as a wparam and
 * lparam pair. Its on_posted hook runs during that delivery, while the menu still exists. The
 * fixture hands the dialog to HeadlessUi, so the dialog lives until the fixture ends. OpenMenu
 * must run before ClickItem, which reads the menu's item rectangles.
 */
#include <gtest/gtest.h>

#include <functional>

#include "quorviui/os/input_injection.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/popup/menu_wnd.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::RecordingDialog;

// An application-defined message id above WM_USER, so it cannot clash with system messages; the
// menu is created with it and posts it to the owner.
constexpr UINT kMenuMessage = WM_USER + 77;

WindowSystem& WS() { return WindowSystem::Instance(); }

// A dialog that records the menu messages posted to it.
class OwnerDialog : public RecordingDialog {
public:
    struct Posted {
        WPARAM wparam;
        LPARAM lparam;
        // The defaulted equality lets EXPECT_EQ compare whole vectors of posted pairs.
        friend bool operator==(const Posted&, const Posted&) = default;
    };
    // Menu messages are recorded and answered with 0 without reaching RecordingDialog; every other
    // message goes to the base class.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        if (msg == kMenuMessage) {
            posted.push_back({wparam, lparam});
            if (on_posted) on_posted();
            return 0;
        }
        return RecordingDialog::OnWindowMessage(msg, wparam, lparam);
    }
    std::vector<Posted> posted;
    // Runs when a message arrives, while the menu that posted it is still there.
    std::function<void()> on_posted;
};

class MenuTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    OwnerDialog* owner = nullptr;
    MenuWnd* menu = nullptr;
    HWND menu_hwnd = 0;

    void SetUp() override {
        auto dialog = std::make_unique<OwnerDialog>();
        ASSERT_NE(dialog->Create(0, "Owner", 0x96020000, 0, CRect(100, 100, 500, 400)), 0u);
        owner = dialog.get();
        // ui takes ownership, so HeadlessUi destroys the dialog when the fixture ends, and the raw
        // owner pointer stays valid until then.
        ui.Adopt(std::move(dialog));
        ui.Pump();
    }

    // Opens a menu at (120, 120): Open (10), a separator, two choices of one group (11, 12), a lone
    // switch (13), Disabled (14).
    void OpenMenu() {
        menu = new MenuWnd(owner);
        ASSERT_TRUE(menu->Create(owner->GetSafeHwnd(), CPoint(120, 120), kMenuMessage, "", 0, 120, BACK_MODE_NORMAL));
        menu->AddMenu("Open", 10);
        menu->AddSeparator();
        // Judging by the expectations below, the fourth AddMenu argument comes back as the posted
        // wparam (Deutsch posts {2, 12}), and English starts checked.
        menu->AddMenu("English", 11, -1, 1, 1);
        menu->AddMenu("Deutsch", 12, -1, 2, 0);
        menu->AddMenu("Start with the system", 13, -1, 0, 0);
        menu->AddMenu("Disabled", 14);
        // Item 14 is disabled, so DisabledItemsAndSeparatorsPostNothing expects clicks on it to do
        // nothing.
        menu->SetItemEnable(14, 0);
        ASSERT_TRUE(menu->ShowMenu());
        // The handle is kept because the menu window is destroyed once an item is chosen;
        // afterwards only IsWindow on this handle can confirm that.
        menu_hwnd = menu->GetSafeHwnd();
        ui.Pump();
    }

    void ClickItem(UINT id) {
        const CPoint at = menu->GetItem(id)->GetRect().CenterPoint();
        input::MouseMove(menu_hwnd, at);
        input::MouseButtonEvent(menu_hwnd, MouseButton::Left, true, at);
        input::MouseButtonEvent(menu_hwnd, MouseButton::Left, false, at);
        // One Pump after press and release lets the menu post its message and close before the
        // caller checks.
        ui.Pump();
    }
};

TEST_F(MenuTest, ChoosingAnItemPostsExactlyOneMessageAndClosesTheMenu) {
    OpenMenu();
    EXPECT_EQ(WS().GetWindowText(menu_hwnd), "Menu Window");
    EXPECT_TRUE(WS().IsWindowVisible(menu_hwnd));
    // Five items (Open, English, Deutsch, Start with the system, Disabled) and one separator, with
    // padding above and below: 2 * kPadding + 5 * kItemHeight + kSeparatorHeight.
    EXPECT_EQ(WS().GetWindowRect(menu_hwnd).Height(), 2 * MenuWnd::kPadding + 5 * MenuWnd::kItemHeight + MenuWnd::kSeparatorHeight);
    ClickItem(12);
    // Exactly one message arrives, with wparam 2 and lparam 12, Deutsch's id.
    EXPECT_EQ(owner->posted, (std::vector<OwnerDialog::Posted>{{2, 12}}));
    EXPECT_FALSE(WS().IsWindow(menu_hwnd));
}

TEST_F(MenuTest, ClickingOutsideClosesTheMenuWithoutPosting) {
    OpenMenu();
    // The user clicks the owner: it becomes active, the menu loses activation.
    input::FocusChange(owner->GetSafeHwnd(), true);
    // The click goes to the owner, not the menu, so only the loss of activation can close the
    // menu, and no choice is posted.
    ui.Click(*owner, {300, 250});
    EXPECT_FALSE(WS().IsWindow(menu_hwnd));
    EXPECT_TRUE(owner->posted.empty());
}

TEST_F(MenuTest, DisabledItemsAndSeparatorsPostNothing) {
    OpenMenu();
    ClickItem(14);
    // Aims 4 pixels below the end of the first item's row, where the separator added after Open
    // sits.
    const CPoint separator(20, MenuWnd::kPadding + MenuWnd::kItemHeight + 4);
    input::MouseButtonEvent(menu_hwnd, MouseButton::Left, true, separator);
    input::MouseButtonEvent(menu_hwnd, MouseButton::Left, false, separator);
    ui.Pump();
    EXPECT_TRUE(owner->posted.empty());
    // Neither click closes the menu, so its window must still exist.
    EXPECT_TRUE(WS().IsWindow(menu_hwnd));
}

TEST_F(MenuTest, ChecksWithinAGroupAndALoneSwitch) {
    OpenMenu();
    MenuItem* english = menu->GetItem(11);
    MenuItem* german = menu->GetItem(12);
    // The three choices share this group, so checks within it exclude each other.
    EXPECT_EQ(english->GetGroupName(), "Menu Group");
    EXPECT_EQ(english->GetCheck(), 1);
    // Checking Deutsch clears English, and SetItemCheck on English then clears Deutsch again, so
    // at most one item of the group stays checked.
    german->SetCheck(1);
    EXPECT_EQ(english->GetCheck(), 0);
    menu->SetItemCheck(11, 1);
    EXPECT_EQ(german->GetCheck(), 0);
    // The lone checkable entry of another group switches on and off. The menu closes once chosen,
    // so the checks are read when its message arrives.
    MenuItem* autostart = menu->GetItem(13);
    // Without its own group, item 13 would share English's group and checking it would clear
    // English; english_check staying 1 shows the groups are apart.
    autostart->SetGroupName("autostart");
    BOOL autostart_check = -1, english_check = -1;
    owner->on_posted = [&] {
        autostart_check = autostart->GetCheck();
        english_check = english->GetCheck();
    };
    // The hook sees the switch already on, so the check is set before the message is posted.
    ClickItem(13);
    EXPECT_EQ(autostart_check, 1);
    EXPECT_EQ(english_check, 1);
    EXPECT_EQ(owner->posted, (std::vector<OwnerDialog::Posted>{{0, 13}}));
    EXPECT_FALSE(WS().IsWindow(menu_hwnd));
}

TEST_F(MenuTest, SubMenuOpensOnHoverAndItsChoiceGoesToTheOwner) {
    menu = new MenuWnd(owner);
    ASSERT_TRUE(menu->Create(owner->GetSafeHwnd(), CPoint(120, 120), kMenuMessage, "", 0, 120, BACK_MODE_NORMAL));
    menu->AddMenu("Open", 10);
    // AddSubMenu returns the child menu, whose items are added afterwards; item 20 in the parent
    // opens it on hover.
    MenuWnd* sub = menu->AddSubMenu("Language", 20);
    ASSERT_NE(sub, nullptr);
    sub->AddMenu("English", 21, -1, 7);
    menu->ShowMenu();
    menu_hwnd = menu->GetSafeHwnd();
    ui.Pump();
    const CPoint language = menu->GetItem(20)->GetRect().CenterPoint();
    input::MouseMove(menu_hwnd, language);
    ui.Pump();
    // The sub-menu window exists only once the hover has been pumped, so its handle is read after
    // that.
    ASSERT_NE(sub->GetSafeHwnd(), 0u);
    EXPECT_TRUE(WS().IsWindowVisible(sub->GetSafeHwnd()));
    EXPECT_EQ(WS().GetActiveWindow(), menu_hwnd);  // the sub-menu does not take activation
    // Hovering another entry closes it.
    input::MouseMove(menu_hwnd, menu->GetItem(10)->GetRect().CenterPoint());
    ui.Pump();
    EXPECT_FALSE(WS().IsWindowVisible(sub->GetSafeHwnd()));
    input::MouseMove(menu_hwnd, language);
    ui.Pump();
    // The handle is taken after reopening because the click events and the final destruction check
    // use it.
    const HWND sub_hwnd = sub->GetSafeHwnd();
    const CPoint english = sub->GetItem(21)->GetRect().CenterPoint();
    input::MouseMove(sub_hwnd, english);
    input::MouseButtonEvent(sub_hwnd, MouseButton::Left, true, english);
    input::MouseButtonEvent(sub_hwnd, MouseButton::Left, false, english);
    ui.Pump();
    // The choice inside the sub-menu reaches the parent's owner with the sub item's value 7 and id
    // 21, and both menus close.
    EXPECT_EQ(owner->posted, (std::vector<OwnerDialog::Posted>{{7, 21}}));
    EXPECT_FALSE(WS().IsWindow(menu_hwnd));
    EXPECT_FALSE(WS().IsWindow(sub_hwnd));
}

TEST_F(MenuTest, MenuWidensForLongTextsAndOpensUpwardsNearTheBottom) {
    const CRect work = WS().GetWorkArea(0);
    menu = new MenuWnd(owner);
    // Width 60 is asked for, and the menu is placed 10 pixels above the bottom of the work area,
    // too low to open downwards.
    ASSERT_TRUE(menu->Create(owner->GetSafeHwnd(), CPoint(120, work.bottom - 10), kMenuMessage, "", 0, 60, BACK_MODE_NORMAL));
    menu->AddMenu("A rather long entry of the menu", 10);
    // The long text forces GetMenuWidth past the requested 60 before the menu is shown.
    EXPECT_GT(menu->GetMenuWidth(), 60);
    menu->ShowMenu();
    const CRect rect = WS().GetWindowRect(menu->GetSafeHwnd());
    // Opening upwards puts the menu's bottom edge, not its top, at the requested point.
    EXPECT_EQ(rect.bottom, work.bottom - 10);
    EXPECT_EQ(rect.Width(), menu->GetMenuWidth());
    // No item is chosen here, so the menu is destroyed explicitly, and the Pump handles the
    // resulting messages before the fixture ends.
    menu->DestroyWindow();
    ui.Pump();
}

}  // namespace
}  // namespace quorvi
