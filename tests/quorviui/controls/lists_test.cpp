/*
 * Tests the combo box and its drop-down window, the colour combo and the list box, driven by
 * clicks, wheel turns and keys in a headless window system. OpenCombo builds a dialog with one
 * combo at (20, 50)-(220, 80) whose item i is "Item i" with data 100 + i, so a data value names
 * its row. The drop-down is a separate window whose rows are clicked through input injection in
 * its own client coordinates and then pumped. ListBoxTest fills a list at (10, 10)-(210, 160) with
 * 30-pixel rows whose data is ten times the index.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quorviui/controls/ccolor_combo.h"
#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mlist_box.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

// Shorthand for the window system singleton, used to query real window rectangles and state.
WindowSystem& WS() { return WindowSystem::Instance(); }

class ComboTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    MComboBox* combo = nullptr;

    RecordingDialog& OpenCombo(CRect dialog_rect, int items) {
        auto& dlg = ui.OpenDialog(dialog_rect, [&](RecordingDialog& d, CRect) {
            combo = Create<MComboBox>(d, "MComboBox", 209, {20, 50, 220, 80});
            for (int i = 0; i < items; ++i) combo->AddItem("Item " + std::to_string(i), LONG(100 + i));
        });
        return dlg;
    }

    // The screen point of a row of the open drop-down's list, in that window's client coordinates.
    CPoint RowPoint(int row) {
        CComboBoxList* list = combo->GetDropDown()->GetList();
        // The row rectangle is in the drop-down's client coordinates, so its centre can go
        // straight to input injection on that window.
        return list->GetItemRect(row).CenterPoint();
    }
};

TEST_F(ComboTest, DropDownIsFiveRowsTallAtMostAndSitsBelowTheCombo) {
    struct Case {
        int items;
        int height;
    };
    // Rows are 30 tall plus 12: five rows give 5 x 30 + 12 = 162, and eight are capped at that;
    // two give 72, none gives 12.
    const Case cases[] = {{8, 162}, {5, 162}, {2, 72}, {0, 12}};
    for (const auto& c : cases) {
        auto& dlg = OpenCombo({100, 100, 400, 300}, c.items);
        // x is dialog 100 + combo 20 + 4 = 124, the top is dialog 100 + combo bottom 80 = 180, and
        // the width is 200 - 10 = 190.
        const CRect expected(CPoint(100 + 20 + 4, 100 + 80), CSize(200 - 10, c.height));
        EXPECT_EQ(combo->GetDropDownRect(), expected) << c.items;
        // A press inside the combo opens the drop-down and reports nothing.
        ui.Click(dlg, {60, 60});
        ASSERT_NE(combo->GetDropDown(), nullptr) << c.items;
        EXPECT_EQ(WS().GetWindowRect(combo->GetDropDown()->GetSafeHwnd()), expected);
        EXPECT_TRUE(dlg.Notifications().empty());
        // Each case closes its dialog so the next opens a fresh combo, and combo is reassigned.
        ui.Close(dlg);
    }
}

TEST_F(ComboTest, NearTheBottomOfTheWorkAreaItOpensAbove) {
    const CRect work = WS().GetWorkArea(0);
    // The dialog's bottom is the work area's bottom, leaving no room for 162 pixels below the
    // combo.
    auto& dlg = OpenCombo({100, work.bottom - 100, 400, work.bottom}, 8);
    const CRect rect = combo->GetDropDownRect();
    EXPECT_EQ(rect.Height(), 162);
    EXPECT_EQ(rect.bottom, work.bottom - 100 + 50);  // directly above the combo's top edge
    ui.Click(dlg, {60, 60});
    ASSERT_NE(combo->GetDropDown(), nullptr);
    EXPECT_EQ(WS().GetWindowRect(combo->GetDropDown()->GetSafeHwnd()), rect);
}

TEST_F(ComboTest, ChoosingAnItemSelectsItClosesTheDropDownAndReportsTheIndex) {
    auto& dlg = OpenCombo({100, 100, 400, 300}, 8);
    combo->SetCurSel(0);
    ui.Click(dlg, {60, 60});
    CComboBoxWnd* drop_down = combo->GetDropDown();
    ASSERT_NE(drop_down, nullptr);
    const HWND hwnd = drop_down->GetSafeHwnd();
    EXPECT_EQ(WS().GetWindowText(hwnd), "ComboWnd");
    EXPECT_EQ(drop_down->GetList()->GetItemCount(), 8);
    // The list opens on the combo's current selection, 0.
    EXPECT_EQ(drop_down->GetList()->GetCurSel(), 0);
    // Row 2 of the list (client coordinates of the drop-down window).
    const CPoint row = RowPoint(2);
    input::MouseMove(hwnd, row);
    input::MouseButtonEvent(hwnd, MouseButton::Left, true, row);
    input::MouseButtonEvent(hwnd, MouseButton::Left, false, row);
    // Pump delivers the injected move, press and release.
    ui.Pump();
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetCurData(), 102);
    // The click reports the chosen index 2, and the drop-down is destroyed: pointer null, window
    // handle gone.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{209, QN_CLICKED, 2, 0}}));
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_FALSE(WS().IsWindow(hwnd));
}

TEST_F(ComboTest, DropDownClosesWhenItLosesActivationAndAPressOnTheComboOnlyClosesIt) {
    auto& dlg = OpenCombo({100, 100, 400, 300}, 3);
    ui.Click(dlg, {60, 60});
    ASSERT_NE(combo->GetDropDown(), nullptr);
    // The user goes back to the dialog: the drop-down closes and the press does not reopen it.
    input::FocusChange(dlg.GetSafeHwnd(), true);
    ui.Click(dlg, {60, 60});
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_TRUE(dlg.Notifications().empty());
    // Once kReopenGuardMs has passed, the same press opens the drop-down again.
    ui.RunFor(MComboBox::kReopenGuardMs + 10);
    ui.Click(dlg, {60, 60});
    EXPECT_NE(combo->GetDropDown(), nullptr);
}

TEST_F(ComboTest, ItemOperations) {
    OpenCombo({100, 100, 400, 300}, 0);
    EXPECT_EQ(combo->AddItem("a", 1), 0);
    EXPECT_EQ(combo->AddItem("c", 3), 1);
    // InsertItem returns the new index; index 7 lies past the three items and returns -1.
    EXPECT_EQ(combo->InsertItem(1, "b", 2), 1);
    EXPECT_EQ(combo->InsertItem(7, "x", 9), -1);
    // With nothing selected, GetCurData gives 0.
    EXPECT_EQ(combo->GetCurData(), 0);  // nothing selected
    // SelectData selects the item with data 3, index 2; unknown data 42 returns -1 and keeps the
    // selection.
    EXPECT_EQ(combo->SelectData(3), 2);
    EXPECT_EQ(combo->SelectData(42), -1);
    EXPECT_EQ(combo->GetCurSel(), 2);
    // An index past the end returns 0 and leaves the selection on 2.
    EXPECT_EQ(combo->SetCurSel(5), 0);
    // Deleting item 0 moves the selection from 2 to 1, so it stays on "c".
    EXPECT_EQ(combo->DeleteItem(0), 1);
    EXPECT_EQ(combo->GetCurSel(), 1);  // still on "c"
    EXPECT_EQ(combo->FindData(2), 0);
    // An out-of-range index gives item data 0.
    EXPECT_EQ(combo->GetItemData(9), 0);
    combo->DelAllItems();
    // DelAllItems also clears the selection to -1.
    EXPECT_EQ(combo->GetCurSel(), -1);
}

// A caption wider than the combo ends in an ellipsis before the arrow part (the right 30 pixels):
// the last inked columns are dots low on the line, not a letter cut off at the box's edge.
TEST_F(ComboTest, LongCaptionEndsInAnEllipsisBeforeTheArrow) {
    auto& dlg = ui.OpenDialog({100, 100, 400, 300}, [&](RecordingDialog& d, CRect) {
        combo = Create<MComboBox>(d, "MComboBox", 209, {20, 50, 140, 80});
    });
    combo->AddItem("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 1);
    combo->SetCurSel(0);
    const Surface pixels = ui.Render(dlg);
    // A pixel counts as ink when its red channel is above 0x80.
    auto ink = [&](int x, int y) { return pixels.GetPixel(x, y).R() > 0x80; };
    // top and bottom start inverted, so the first inked pixel sets both; last ends as the
    // rightmost inked column.
    int top = 80, bottom = 50, last = 0;
    for (int x = 20; x < 140; ++x) {
        for (int y = 50; y < 80; ++y) {
            if (!ink(x, y)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            last = x;
        }
    }
    ASSERT_GT(last, 60) << "the caption was not drawn";
    // The combo spans x 20 to 140, so its right 30 pixels start at 110.
    EXPECT_LT(last, 110) << "caption ink over the arrow part";
    // In the last four inked columns the upper half of the ink's height must be blank, as dots are
    // and a cut letter is not.
    const int middle = (top + bottom) / 2;
    for (int x = last - 3; x <= last; ++x) {
        for (int y = top; y <= middle; ++y) EXPECT_FALSE(ink(x, y)) << "the caption is cut at (" << x << ", " << y << ")";
    }
}

TEST_F(ComboTest, ColourComboReportsTheClickAndKeepsItsOpenLook) {
    CColorCombo* colour = nullptr;
    auto& dlg = ui.OpenDialog({100, 100, 400, 300}, [&](RecordingDialog& d, CRect) {
        colour = AddTopLevel<CColorCombo>(d, 116, {20, 50, 220, 80});
    });
    colour->SetAreaColor(ColorRef(0x00FF00));
    EXPECT_EQ(ui.PixelAt(dlg, {60, 65}), Argb(0xFF00FF00));
    // A press on the colour area reports a click but opens no drop-down.
    ui.Click(dlg, {60, 65});
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{116, QN_CLICKED, 0, 0}}));
    EXPECT_EQ(colour->GetDropDown(), nullptr);
    // SetIsOpen sets the open look without any drop-down window.
    colour->SetIsOpen(1);
    EXPECT_EQ(colour->IsOpen(), 1);
}

class ListBoxTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    MListBox* list = nullptr;

    RecordingDialog& OpenList(int items) {
        return ui.OpenDialog({0, 0, 300, 300}, [&](RecordingDialog& d, CRect) {
            list = Create<MListBox>(d, "MListBox", 66, {10, 10, 210, 160});
            for (int i = 0; i < items; ++i) list->AddString("Row " + std::to_string(i), LONG(i * 10), -1);
        });
    }
};

TEST_F(ListBoxTest, PressDoubleClickAndRightClickReportTheRow) {
    auto& dlg = OpenList(3);
    ASSERT_NE(list, nullptr);
    // Rows are 30 tall from the list's top 10, so row 1 spans y 40 to 70.
    EXPECT_EQ(list->GetItemRect(1), CRect(10, 40, 210, 70));
    ui.Click(dlg, {50, 50});
    EXPECT_EQ(list->GetCurSel(), 1);
    // y 80 is row 2: the double click reports one press and one double click.
    ui.DoubleClick(dlg, {50, 80});
    // A right click on row 0 reports QN_RCLICK without moving the selection.
    ui.Click(dlg, {50, 20}, MouseButton::Right);
    // Rows end at y 100, so this press reports nothing and keeps the selection on 2.
    ui.Click(dlg, {50, 140});  // below the last row
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{66, QN_PRESSED, 1, 0},
                                                                {66, QN_PRESSED, 2, 0},
                                                                {66, QN_DBLCLK, 2, 0},
                                                                {66, QN_RCLICK, 0, 0}}));
    EXPECT_EQ(list->GetCurSel(), 2);
}

TEST_F(ListBoxTest, WheelScrollsLongListsAndRowsFollow) {
    auto& dlg = OpenList(20);
    // 20 rows of 30 pixels give 600.
    EXPECT_EQ(list->GetVirtualHeight(), 600);
    EXPECT_TRUE(list->GetScrollVertical()->IsVisible());
    // One notch down scrolls 40 pixels.
    ui.Wheel(dlg, {50, 50}, -1);
    EXPECT_EQ(list->GetScrollOffset().y, 40);
    // y 15 shows content 15 - 10 + 40 = 45, which lies in row 1 (30 to 60).
    EXPECT_EQ(list->IndexAt({50, 15}), 1);
    ui.Click(dlg, {50, 15});
    EXPECT_EQ(dlg.Notifications().back(), (Notification{66, QN_PRESSED, 1, 0}));
    // SetCurSel scrolls the row into view.
    list->SetCurSel(19);
    // Row 19 is scrolled just far enough for its bottom to meet the list's bottom at 160.
    EXPECT_EQ(list->GetItemRect(19).bottom, 160);
}

TEST_F(ListBoxTest, EditingTheRowsKeepsTheSelectionOnItsRow) {
    OpenList(4);
    list->SetCurSel(1);
    // Inserting "First" at 0 moves the selected "Row 1" from 1 to 2, and swapping rows 2 and 3
    // takes it to 3.
    EXPECT_EQ(list->InsertString(0, "First"), 0);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->SwapItem(2, 3), 1);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetItemText(3), "Row 1");
    // After deleting "First" the rows are Row 0, Row 2, Row 1, Row 3, with the selection on 2.
    EXPECT_EQ(list->DeleteItem(0), 1);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->FindString("Row 2"), 1);
    EXPECT_EQ(list->FindItemData(30), 3);
    // SetCurData selects the row with data 0, Row 0 at index 0.
    EXPECT_EQ(list->SetCurData(0), 1);
    EXPECT_EQ(list->GetCurSel(), 0);
    // Index 9 is past the end: modifying returns 0, inserting returns -1.
    EXPECT_EQ(list->ModifyItemString(9, "x"), 0);
    EXPECT_EQ(list->InsertString(9, "x"), -1);
    // Deleting the selected row leaves no selection.
    list->DeleteItem(list->GetCurSel());
    EXPECT_EQ(list->GetCurSel(), -1);
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    // The scroll bar hides once the list is empty.
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
}

TEST_F(ListBoxTest, InPlaceEditingRenamesTheRowAndReportsItsIndex) {
    auto& dlg = OpenList(3);
    // ShowEdit returns 0 until editing is enabled and a row is selected.
    EXPECT_EQ(list->ShowEdit(), 0);
    list->EnableShowEdit(1);
    EXPECT_EQ(list->ShowEdit(), 0);  // nothing selected
    list->SetCurSel(1);
    ASSERT_EQ(list->ShowEdit(), 1);
    // The editor is a child control of the list, found by kEditorId.
    auto* editor = dynamic_cast<MEdit*>(list->GetControl(MListBox::kEditorId));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsEditShown());
    EXPECT_EQ(editor->GetRect(), list->GetItemRect(1));
    ui.Type(dlg, "Renamed");
    // While the row is edited, typing reports nothing under the list's id.
    EXPECT_TRUE(dlg.CodesFrom(66).empty());
    editor->HideEdit();
    EXPECT_EQ(list->GetItemText(1), "Renamed");
    // HideEdit stores the text in the row and reports QN_EDITEND with the row index 1.
    EXPECT_EQ(dlg.Notifications().back(), (Notification{66, QN_EDITEND, 0, 1}));
    EXPECT_FALSE(editor->IsVisible());
}

// Renaming a row of a scrolled list: the field opens over the row where it shows (its caret in
// the row's window rectangle), takes the typing and the Enter, and renames that row.
TEST_F(ListBoxTest, InPlaceEditingOfAScrolledListOpensOverTheShownRow) {
    auto& dlg = OpenList(20);
    list->EnableShowEdit(1);
    // Two notches scroll 2 x 40 = 80 pixels.
    ui.Wheel(dlg, {50, 50}, -2);
    ASSERT_EQ(list->GetScrollOffset(), CPoint(0, 80));
    ui.Click(dlg, {50, 50});  // content y 130: row 4
    ASSERT_EQ(list->GetCurSel(), 4);
    const CRect shown = list->GetItemRect(4);
    // Row 4 shows at 10 + 4 x 30 - 80 = 50 down to 80.
    ASSERT_EQ(shown, CRect(10, 50, 210, 80));
    ASSERT_EQ(list->ShowEdit(), 1);
    PaintManager& pm = dlg.GetPaintManager();
    ASSERT_TRUE(pm.IsCaretShown());
    // The caret rectangle must lie wholly inside the shown row.
    EXPECT_TRUE(shown.Intersect(pm.GetCaretRect()) == pm.GetCaretRect()) << "caret outside the row it edits";
    ui.Type(dlg, "Renamed");
    ui.Key(dlg, VK_RETURN);
    EXPECT_EQ(list->GetItemText(4), "Renamed");
    EXPECT_EQ(dlg.Notifications().back(), (Notification{66, QN_EDITEND, 0, 4}));
}

}  // namespace
}  // namespace quorvi
