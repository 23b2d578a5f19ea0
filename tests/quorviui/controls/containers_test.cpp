/*
 * Covers the two container controls. MPanel is a scrolling panel whose two built-in bars appear
 * only when the content size set by its owner exceeds its rectangle, and whose children are
 * hit-tested and drawn in content coordinates shifted by the scroll offset. MTabCtrl is a tab
 * strip that shows one MTabLayout page per tab, lays its tabs out horizontally or vertically and
 * can slide pages in. The tests open a headless dialog, build the controls in its create callback,
 * and then check rectangles, offsets, recorded notifications and rendered pixels.
 * TabTest::OpenTabs creates three 80-wide tabs, ids 50 to 52, each bound to a full-size page.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/render/image.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingControl;
using testing::RecordingDialog;
using testing::SkinButton;

const Argb kRed(0xFFFF0000);

class PanelTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(PanelTest, BarsShowOnlyForLargerContentAndHideAgainOnResize) {
    MPanel* panel = nullptr;
    ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) { panel = AddTopLevel<MPanel>(d, 30, {10, 10, 110, 110}); });
    CScrollVertical* vertical = panel->GetScrollVertical();
    CScrollHorizontal* horizontal = panel->GetScrollHorizontal();
    // The panel starts with only its two bars as children, with the vertical one first.
    ASSERT_EQ(panel->GetControls().size(), 2u);
    EXPECT_EQ(panel->GetControls()[0], vertical);
    EXPECT_EQ(vertical->GetControlID(), MPanel::kVerticalBarId);
    EXPECT_EQ(horizontal->GetControlID(), MPanel::kHorizontalBarId);
    EXPECT_FALSE(vertical->IsVisible());
    panel->SetVirtualHeight(100);  // equal: nothing to scroll
    EXPECT_FALSE(vertical->IsVisible());
    panel->SetVirtualHeight(300);
    panel->SetVirtualWidth(250);
    EXPECT_TRUE(vertical->IsVisible());
    EXPECT_TRUE(horizontal->IsVisible());
    // Each bar is 7 pixels thick and lies along the panel's right or bottom edge.
    EXPECT_EQ(vertical->GetRect(), CRect(103, 10, 110, 110));
    EXPECT_EQ(horizontal->GetRect(), CRect(10, 103, 110, 110));
    // The range is 300 of content minus the 100 shown, which is 200.
    EXPECT_EQ(vertical->GetScrollMaxRange(), 200);
    // A new rectangle forgets the content size until the owner sets it again.
    panel->SetRect(CRect(20, 20, 220, 140));
    EXPECT_EQ(panel->GetVirtualHeight(), 0);
    EXPECT_FALSE(vertical->IsVisible());
    EXPECT_FALSE(horizontal->IsVisible());
    // The vertical bar follows the new right edge even while it is hidden.
    EXPECT_EQ(vertical->GetRect(), CRect(213, 20, 220, 140));
    panel->SetVirtualHeight(300);
    EXPECT_TRUE(vertical->IsVisible());
    // With scrolling off no bar shows whatever the content.
    panel->SetEnableScroll(0);
    EXPECT_FALSE(vertical->IsVisible());
}

TEST_F(PanelTest, WheelScrollsOnlyLargerContentAndChildrenSeeContentCoordinates) {
    MPanel* panel = nullptr;
    RecordingControl* child = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) {
        panel = AddTopLevel<MPanel>(d, 30, {10, 10, 110, 110});
        child = new RecordingControl(panel, 31, {10, 130, 100, 170});
        child->SetManager(&d.GetPaintManager());
        panel->AppendControl(child, kControlList);
    });
    panel->SetVirtualHeight(100);
    // With content no taller than the panel, the wheel leaves the offset at zero.
    ui.Wheel(dlg, {50, 50}, -1);
    EXPECT_EQ(panel->GetScrollOffset(), CPoint());
    panel->SetVirtualHeight(300);
    ui.Wheel(dlg, {50, 50}, -1);  // towards the user: down by one row step
    EXPECT_EQ(panel->GetScrollVertical()->GetScrollCurrentPos(), MPanel::kRowStep);
    // One notch moves the content 40 pixels.
    EXPECT_EQ(panel->GetScrollOffset(), CPoint(0, 40));
    ui.Wheel(dlg, {50, 50}, -10);
    // Ten notches would reach 400, so the offset stops at the 200 of the range.
    EXPECT_EQ(panel->GetScrollOffset(), CPoint(0, 200));
    ui.Wheel(dlg, {50, 50}, 1);
    EXPECT_EQ(panel->GetScrollOffset(), CPoint(0, 160));
    // The child lies at content y 130; scrolled by 160 it shows at window y -30 .. 10, so a click at
    // window (20, 5) is outside the panel, and at content offset 100 it shows at 30 .. 70.
    ui.Wheel(dlg, {50, 50}, 10);
    ui.Wheel(dlg, {50, 50}, -2);
    ui.Wheel(dlg, {50, 50}, -1);
    // Ten notches up clamp to 0, then three notches down give 120. The child now spans window y 10
    // to 50, so the click at y 20 lands on it.
    ASSERT_EQ(panel->GetScrollOffset(), CPoint(0, 120));
    child->calls.clear();
    child->points.clear();
    ui.Click(dlg, {20, 20});
    ASSERT_FALSE(child->points.empty());
    // The child sees content y: window 20 plus offset 120 gives 140.
    EXPECT_EQ(child->points.back(), CPoint(20, 140));
}

TEST_F(PanelTest, ScrolledChildrenAreDrawnWhereTheScrollPutsThem) {
    MPanel* panel = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) {
        panel = AddTopLevel<MPanel>(d, 30, {10, 10, 110, 110});
        auto* area = dynamic_cast<CArea*>(panel->CreateControl("CArea", 32, {10, 120, 90, 170}, nullptr));
        ASSERT_NE(area, nullptr);
        // The area fills its rectangle with ColorRef 0x0000FF, which the pixel checks expect to
        // render as kRed.
        area->SetTransparent(0, 0, ColorRef(0x0000FF));
    });
    panel->SetVirtualHeight(300);
    EXPECT_NE(ui.PixelAt(dlg, {50, 90}), kRed);
    ui.Wheel(dlg, {50, 50}, -1);  // content moves up by 40: the area shows from y 80
    EXPECT_EQ(ui.PixelAt(dlg, {50, 90}), kRed);
    // At y 75 the pixel is still above the area's top at 80.
    EXPECT_NE(ui.PixelAt(dlg, {50, 75}), kRed);
    // Nothing of it is drawn below the panel.
    EXPECT_NE(ui.PixelAt(dlg, {50, 115}), kRed);
}

TEST_F(PanelTest, NotificationsClimbNestedContainersWithTheControlsOwnId) {
    SkinButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) {
        auto* outer = AddTopLevel<MPanel>(d, 40, {0, 0, 300, 300});
        // The page is created inside the outer panel, and the button inside the page, giving two
        // levels of nesting.
        auto* page = dynamic_cast<MTabLayout*>(outer->CreateControl("MTabLayout", 41, {10, 10, 290, 290}, nullptr));
        ASSERT_NE(page, nullptr);
        button = new SkinButton(page, 42, {20, 20, 80, 50});
        button->SetManager(&d.GetPaintManager());
        page->AppendControl(button, kControlList);
    });
    ui.Click(dlg, {30, 30});
    // The dialog records the codes under the button's id 42, not under the id of either container.
    EXPECT_EQ(dlg.CodesFrom(42), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    // Disabling the outer panel passes down to every child.
    dlg.GetControl(40)->SetEnabled(0);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(PanelTest, DraggingTheBarMovesTheContentWithoutTellingTheDialog) {
    MPanel* panel = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) { panel = AddTopLevel<MPanel>(d, 30, {10, 10, 110, 110}); });
    panel->SetVirtualHeight(300);
    const CRect thumb = panel->GetScrollVertical()->GetThumbRect();
    // 100 * 100 / 300 gives 33 with integer division.
    EXPECT_EQ(thumb.Height(), 33);  // the page's share of the track
    ui.MoveTo(dlg, thumb.CenterPoint());
    ui.Press(dlg, thumb.CenterPoint());
    EXPECT_TRUE(panel->GetScrollVertical()->IsChanging());
    ui.MoveTo(dlg, thumb.CenterPoint().Offset(0, 33));
    ui.Release(dlg, thumb.CenterPoint().Offset(0, 33));
    // A 33-pixel drag moves the content 33 * 300 / 100 = 99.
    EXPECT_EQ(panel->GetScrollOffset(), CPoint(0, 99));
    EXPECT_TRUE(dlg.Notifications().empty());
    // A click on the track pages towards it.
    ui.Click(dlg, {106, 105});
    // The click below the thumb adds one page of 100, from 99 to 199.
    EXPECT_EQ(panel->GetScrollOffset(), CPoint(0, 199));
}

// The bars draw the library's own pictures (track and thumb side by side), which the build puts
// beside the library: the middle of a drawn thumb has the colour of the middle of the picture's.
TEST_F(PanelTest, BarsPaintWithTheLibrarysScrollPictures) {
    MPanel* panel = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) { panel = AddTopLevel<MPanel>(d, 30, {10, 10, 110, 110}); });
    panel->SetVirtualHeight(300);
    panel->SetVirtualWidth(300);
    const struct {
        UINT resource;
        MScroll* bar;
    } cases[] = {{102, panel->GetScrollVertical()}, {101, panel->GetScrollHorizontal()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        const auto picture = Image::FromFile(Manager::GetFrameworkModule().PathOf(c.resource, "png"));
        ASSERT_NE(picture, nullptr) << "the build did not put the picture beside the library";
        const int frame_width = picture->Width() / 2;
        // The thumb frame is the right half, so its middle is at one and a half frame widths
        // across.
        const Argb thumb_middle = picture->Frame().GetPixel(frame_width + frame_width / 2, picture->Height() / 2);
        EXPECT_EQ(thumb_middle.A(), 0xFF);
        EXPECT_EQ(ui.PixelAt(dlg, c.bar->GetThumbRect().CenterPoint()), thumb_middle);
    }
}

class TabTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    MTabCtrl* tabs = nullptr;
    MTabLayout* pages[3] = {};

    RecordingDialog& OpenTabs() {
        return ui.OpenDialog({0, 0, 400, 300}, [&](RecordingDialog& d, CRect) {
            tabs = Create<MTabCtrl>(d, "MTabCtrl", 49, {0, 0, 400, 40});
            for (int i = 0; i < 3; ++i) {
                pages[i] = Create<MTabLayout>(d, "MTabLayout", UINT(50 + i), {0, 40, 400, 300});
                tabs->InsertItem(UINT(i), "Tab " + std::to_string(i), "", pages[i]);
            }
        });
    }
};

TEST_F(TabTest, SelectionRulesAndPages) {
    auto& dlg = OpenTabs();
    ASSERT_NE(tabs, nullptr);
    // No tab is selected until SetSelectItem is called.
    EXPECT_EQ(tabs->GetSelectItem(), -1);
    // SetSelectItem returns the previous selection, here -1.
    EXPECT_EQ(tabs->SetSelectItem(0), -1);
    // A change of selection is reported as QN_CLICKED with the new index in the WPARAM.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{49, QN_CLICKED, 0, 0}}));
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[1]->IsVisible());
    // The current index and indices out of range return the selection and send nothing.
    dlg.ClearNotifications();
    // Re-selecting 0, -1 and 3 (one past the last tab) each return 0.
    for (int index : {0, -1, 3}) EXPECT_EQ(tabs->SetSelectItem(index), 0) << index;
    EXPECT_TRUE(dlg.Notifications().empty());
    EXPECT_EQ(tabs->SetSelectItem(2), 0);
    EXPECT_EQ(tabs->GetPrevSelectItem(), 0);
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[2]->IsVisible());
}

TEST_F(TabTest, PressReportsThePartAndReleaseOnTheSameTabSelectsIt) {
    auto& dlg = OpenTabs();
    tabs->SetSelectItem(0);
    dlg.ClearNotifications();
    const CPoint second = tabs->GetItemInfo(1)->rect.CenterPoint();
    // Tabs are 80 wide, so tab 1 starts at x 80.
    EXPECT_EQ(tabs->GetItemInfo(1)->rect, CRect(80, 0, 160, 40));
    ui.Click(dlg, second);
    // A press reports QN_PARTPRESSED with the tab index, and a release on the same tab adds
    // QN_CLICKED.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{49, QN_PARTPRESSED, 1, 0}, {49, QN_CLICKED, 1, 0}}));
    // Pressed on one tab and released on another selects nothing.
    dlg.ClearNotifications();
    ui.MoveTo(dlg, tabs->GetItemInfo(2)->rect.CenterPoint());
    ui.Press(dlg, tabs->GetItemInfo(2)->rect.CenterPoint());
    ui.MoveTo(dlg, tabs->GetItemInfo(0)->rect.CenterPoint());
    ui.Release(dlg, tabs->GetItemInfo(0)->rect.CenterPoint());
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{49, QN_PARTPRESSED, 2, 0}}));
    // The selection stays at tab 1, chosen by the earlier click.
    EXPECT_EQ(tabs->GetSelectItem(), 1);
}

TEST_F(TabTest, HiddenTabsTakeNoPlaceAndVerticalStripsStack) {
    OpenTabs();
    tabs->SetItemVisible(0, 0);
    EXPECT_TRUE(tabs->GetItemInfo(0)->rect.IsRectEmpty());
    // With tab 0 hidden, tab 1 takes its place at x 0.
    EXPECT_EQ(tabs->GetItemInfo(1)->rect, CRect(0, 0, 80, 40));
    tabs->SetTabType(TAB_TYPE_VERTICAL);
    tabs->SetRect(CRect(0, 0, 80, 300));
    tabs->SetTopBottomPading(10, 0);
    tabs->SetItemHeight(1, 50);
    // The top padding of 10 starts the strip, and the height of 50 set for tab 1 ends it at 60.
    EXPECT_EQ(tabs->GetItemInfo(1)->rect, CRect(0, 10, 80, 60));
    // Tab 2 keeps its 80-pixel height and follows at 60 to 140.
    EXPECT_EQ(tabs->GetItemInfo(2)->rect, CRect(0, 60, 80, 140));
    EXPECT_EQ(tabs->DeleteItem(1), 1);
    EXPECT_EQ(tabs->GetItemCount(), 2);
    // After the deletion the old tab 2, with id 2, moves to index 1.
    EXPECT_EQ(tabs->GetItemID(1), 2u);
}

TEST_F(TabTest, AnimatedChangeSlidesTheNewPageInFromTheFarSide) {
    OpenTabs();
    tabs->SetSelectItem(0);
    tabs->EnableAnimateChangeTab(1);
    tabs->SetSelectItem(2);
    EXPECT_TRUE(tabs->IsAnimating());
    // A forward change starts the new page one full width (400) to the right.
    EXPECT_EQ(pages[2]->GetSlideOffset(), CPoint(400, 0));
    ui.RunFor(MTabCtrl::kSlideIntervalMs * 3 + 5);
    // Three intervals have moved it 120 pixels, which is 40 per interval.
    EXPECT_EQ(pages[2]->GetSlideOffset(), CPoint(280, 0));
    ui.RunFor(1000);
    EXPECT_FALSE(tabs->IsAnimating());
    EXPECT_EQ(pages[2]->GetSlideOffset(), CPoint());
    // Backwards it comes from the near side.
    tabs->SetSelectItem(1);
    // Going back to a lower index starts the page 400 to the left.
    EXPECT_EQ(pages[1]->GetSlideOffset(), CPoint(-400, 0));
}

TEST_F(TabTest, ImageTabsTakeTheirSizeFromTheImageFrames) {
    auto& dlg = OpenTabs();
    ui.WriteSkin("tab.png", 60, 30, {Argb(0xFF101010), Argb(0xFF202020), Argb(0xFF303030)});
    const int index = tabs->InsertItem(9, "", "tab.png", nullptr);
    EXPECT_EQ(tabs->GetItemInfo(index)->frame_count, 3);
    // The image tab follows the three 80-wide text tabs at x 240 and takes the 60 by 30 size of
    // one frame.
    EXPECT_EQ(tabs->GetItemInfo(index)->rect, CRect(240, 0, 300, 30));
    EXPECT_EQ(ui.PixelAt(dlg, {250, 10}), Argb(0xFF101010));
    tabs->SetSelectItem(index);
    // Once the tab is selected it draws its third frame.
    EXPECT_EQ(ui.PixelAt(dlg, {250, 10}), Argb(0xFF303030));
}

}  // namespace
}  // namespace quorvi
