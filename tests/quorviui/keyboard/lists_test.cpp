/*
 * Tests two list controls, DListBox and CRecordList, placed directly in a headless dialog's paint
 * manager. The fixture builds both controls in the dialog's creation callback and gives the list
 * three entries carrying data 11, 22 and 33. Row centres are computed from the fixed 30 pixel row
 * height. The tests click, type and render through HeadlessUi, then check entry data, the
 * RecordingDialog's notifications or rendered pixels. The record list starts empty, and each test
 * adds the records it needs.
 */
#include <gtest/gtest.h>

#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/crecord_list.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

constexpr UINT kListId = 207;
constexpr UINT kRecordsId = 242;
// The row height both lists are drawn with; ListRow and RecordRow depend on it.
constexpr int kRow = 30;

template <typename T>
T* AddTopLevel(RecordingDialog& d, UINT id, CRect rect) {
    // Attaching the control to the dialog's paint manager is what the tests below rely on for it
    // being drawn and receiving input.
    auto* control = new T(&d, id, rect);
    control->SetManager(&d.GetPaintManager());
    d.GetPaintManager().AppendControl(control, kControlList);
    return control;
}

// Whether anything but the background colour was drawn in `box`.
bool HasInk(const Surface& pixels, CRect box, Argb background) {
    // Scans the half-open box row by row and stops at the first pixel that differs from
    // background; an empty box gives false.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (pixels.GetPixel(x, y) != background) return true;
    return false;
}

class ListsTest : public ::testing::Test {
protected:
    ListsTest() {
        // Both controls exist only after the dialog runs this callback, so the entries are added
        // afterwards.
        dlg = &ui.OpenDialog({0, 0, 600, 400}, [this](RecordingDialog& d, CRect) {
            list = AddTopLevel<DListBox>(d, kListId, {10, 10, 210, 160});
            records = AddTopLevel<CRecordList>(d, kRecordsId, {150, 200, 590, 350});
        });
        list->AddString("Profile 1", 11);
        list->AddString("Profile 2", 22);
        list->AddString("Profile 3", 33);
    }
    // Centre of row index: x is 50 pixels into the list and y is 10 + 30 * index + 15, so row 2 is
    // (60, 85).
    CPoint ListRow(int index) const { return CPoint(60, 10 + index * kRow + kRow / 2); }
    // The same rule for the record list, whose top is at 200: row 0 is (170, 215).
    CPoint RecordRow(int index) const { return CPoint(170, 200 + index * kRow + kRow / 2); }
    const std::vector<Notification>& Sent() const { return dlg->Notifications(); }

    HeadlessUi ui;
    RecordingDialog* dlg = nullptr;
    DListBox* list = nullptr;
    CRecordList* records = nullptr;
};

TEST_F(ListsTest, EntriesCarryTheirDataAndSwapOnlyWithinTheList) {
    // The insert returns the new index, 1, and pushes Profile 2 and Profile 3 to 2 and 3, as
    // FindItemData and FindString show.
    EXPECT_EQ(list->InsertString(1, "Profile 1b", -1, 15), 1);
    EXPECT_EQ(list->GetItemData(1), 15);
    EXPECT_EQ(list->FindItemData(33), 3);
    EXPECT_EQ(list->FindString("Profile 2"), 2);
    // SetCurData selects the entry carrying that data.
    EXPECT_TRUE(list->SetCurData(22));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->GetCurData(), 22);

    struct Case {
        int a, b;
        bool swaps;
    };
    // Only (0, 3) swaps. A row with itself, a negative index, and index 4 (one past the last of
    // four entries) all leave the list as it was.
    for (const Case& c : {Case{0, 3, true}, Case{1, 1, false}, Case{-1, 0, false}, Case{3, 4, false}}) {
        const std::string a_text = list->GetItemText(c.a), b_text = list->GetItemText(c.b);
        const LONG a_data = list->GetItemData(c.a), b_data = list->GetItemData(c.b);
        list->SwapItem(c.a, c.b);
        // When a swap happens, texts and data trade places together; otherwise both reads give
        // back what was there.
        EXPECT_EQ(list->GetItemText(c.b), c.swaps ? a_text : b_text) << c.a << "," << c.b;
        EXPECT_EQ(list->GetItemText(c.a), c.swaps ? b_text : a_text) << c.a << "," << c.b;
        EXPECT_EQ(list->GetItemData(c.b), c.swaps ? a_data : b_data);
    }
    // No case added or removed an entry.
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(ListsTest, ListClicksPressThenCommitTheRow) {
    // A full click on a row sends QN_PRESSED on the press and QN_CLICKED on the release, each with
    // the row index as wparam and lparam 0.
    ui.Click(*dlg, ListRow(1));
    // Pressed on one row, released on another: the press only.
    ui.MoveTo(*dlg, ListRow(0));
    ui.Press(*dlg, ListRow(0));
    ui.MoveTo(*dlg, ListRow(2));
    ui.Release(*dlg, ListRow(2));
    // The right click reports QN_RCLICK for row 2 but does not move the selection, which stays on
    // row 0 from the last press.
    ui.Click(*dlg, ListRow(2), MouseButton::Right);
    const std::vector<Notification> expected = {
        {kListId, QN_PRESSED, 1, 0}, {kListId, QN_CLICKED, 1, 0}, {kListId, QN_PRESSED, 0, 0}, {kListId, QN_RCLICK, 2, 0}};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(ListsTest, RenameReplacesTheTextAndReportsTheRow) {
    list->SetCurSel(1);
    EXPECT_FALSE(list->ShowEdit());  // renaming is off
    list->EnableShowEdit(1);
    list->SetEditImage("img_edit.png");
    // With renaming on and a row selected, ShowEdit opens an editor that takes the typed text.
    ASSERT_TRUE(list->ShowEdit());
    ui.Type(*dlg, "Gaming");
    // Enter commits the text to row 1 and keeps that row's data, 22.
    ui.Key(*dlg, VK_RETURN);
    EXPECT_EQ(list->GetItemText(1), "Gaming");
    EXPECT_EQ(list->GetItemData(1), 22);
    // The field's own notifications stay inside the list; the owner hears the end of the edit.
    EXPECT_EQ(Sent(), (std::vector<Notification>{{kListId, QN_EDITEND, 0, 1}}));

    // Without a selection there is no row to rename.
    list->SetCurSel(-1);
    EXPECT_FALSE(list->ShowEdit());
}

TEST_F(ListsTest, SelectedEntryShowsTheSecondBulletFrameAndDragsAsARow) {
    // The skin holds two colours and is loaded with a count of 2. Unselected rows show the green
    // part and the selected row shows the red.
    ui.WriteSkin("icon/bullet.png", 12, 12, {Argb(0xFF00FF00), Argb(0xFFFF0000)});
    ASSERT_TRUE(list->SetImage("icon/bullet.png", 2));
    // No drag image exists before a row is selected.
    EXPECT_EQ(list->GetControlDropBitmap(), nullptr);
    list->SetCurSel(2);
    // The bullet sits kTextInset plus 6 pixels in from the list's left edge at 10, at the row's
    // vertical centre; offset by 2 * kRow, the same point lies in row 2.
    const CPoint bullet(10 + MListBox::kTextInset + 6, 10 + kRow / 2);
    EXPECT_EQ(ui.PixelAt(*dlg, bullet), Argb(0xFF00FF00));
    EXPECT_EQ(ui.PixelAt(*dlg, bullet.Offset(0, 2 * kRow)), Argb(0xFFFF0000));
    // After selecting, the drag image is one row, the list's 200 pixel width by kRow, with the red
    // bullet at the same place within it.
    const Surface* drag = list->GetControlDropBitmap();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Size(), CSize(200, kRow));
    EXPECT_EQ(drag->GetPixel(MListBox::kTextInset + 6, kRow / 2), Argb(0xFFFF0000));
}

TEST_F(ListsTest, UpdateDelayTimeChangesTheLastRecordAndNeedsOne) {
    // With no records there is nothing to update, so the call returns false.
    EXPECT_FALSE(records->UpdateDelayTime(50));
    EXPECT_EQ(records->GetItemCount(), 0);
    records->AddString("A", kRecordKeyDown, 65, 120);
    records->AddString("A", kRecordKeyUp, 65, 0);
    // Only the last record's delay changes; the first keeps 120.
    EXPECT_TRUE(records->UpdateDelayTime(50));
    const std::vector<RecordItem> items = records->GetRecordItems();
    EXPECT_EQ(items[0].delay, 120);
    EXPECT_EQ(items[1].delay, 50);
}

TEST_F(ListsTest, RecordSwapsStayInsideTheList) {
    // Records K0, K1 and K2, with delays 0, 1 and 2.
    for (int i = 0; i < 3; ++i) records->AddString("K" + std::to_string(i), kRecordKeyDown, 75 + i, i);
    struct Case {
        int a, b;
        bool swaps;
    };
    // The last record with the one after it, a negative index and a record with itself change nothing.
    for (const Case& c : {Case{2, 3, false}, Case{-1, 0, false}, Case{1, 1, false}, Case{0, 2, true}}) {
        const auto before = records->GetRecordItems();
        EXPECT_EQ(records->SwapItem(c.a, c.b) != 0, c.swaps) << c.a << "," << c.b;
        const auto after = records->GetRecordItems();
        for (int i = 0; i < 3; ++i) {
            // Maps row i after the call to the row it came from: after a swap, rows a and b trade
            // places and the others keep theirs.
            const int from = !c.swaps ? i : i == c.a ? c.b : i == c.b ? c.a : i;
            EXPECT_EQ(after[i].name, before[from].name) << c.a << "," << c.b << " row " << i;
        }
    }
    records->SetCurSel(2);
    EXPECT_TRUE(records->DeleteItem(0));
    // Deleting record 0, which lies before the selected record 2, moves the selection to 1, so it
    // stays on the same record.
    EXPECT_EQ(records->GetCurSel(), 1);
    // Only two records remain, so index 5 is past the end and nothing is deleted.
    EXPECT_FALSE(records->DeleteItem(5));
}

TEST_F(ListsTest, RecordRowsShowNameTypeAndDelayColumns) {
    records->AddString("Shift", kRecordKeyDown, 160, 35);
    records->AddString("Odd", 5, 0, 10);
    const Surface pixels = ui.Render(*dlg);
    // The background is sampled 170 pixels into the list and 2 pixels into row 1, a spot the
    // checks treat as free of text.
    const Argb background = pixels.GetPixel(150 + 170, 200 + kRow + 2);
    // Turns a column's left and width into a dialog rectangle covering one row.
    auto column = [](int row, const CRecordList::Column& c) {
        return CRect(150 + c.left, 200 + row * kRow, 150 + c.left + c.width, 200 + (row + 1) * kRow);
    };
    EXPECT_TRUE(HasInk(pixels, column(0, CRecordList::kNameColumn), background));
    EXPECT_TRUE(HasInk(pixels, column(0, CRecordList::kTypeColumn), background));
    EXPECT_TRUE(HasInk(pixels, column(0, CRecordList::kDelayColumn), background));
    // A record that is neither a key down nor a key up has no type text.
    EXPECT_FALSE(HasInk(pixels, column(1, CRecordList::kTypeColumn), background));
    // The delay column is still drawn for that record.
    EXPECT_TRUE(HasInk(pixels, column(1, CRecordList::kDelayColumn), background));
}

TEST_F(ListsTest, TheTypeColumnSpeaksTheOwnersWords) {
    records->AddString("Shift", kRecordKeyDown, 160, 35);
    const CRect type_cell(150 + CRecordList::kTypeColumn.left, 200,
                          150 + CRecordList::kTypeColumn.left + CRecordList::kTypeColumn.width, 200 + kRow);
    const CRect delay_cell(150 + CRecordList::kDelayColumn.left, 200,
                           150 + CRecordList::kDelayColumn.left + CRecordList::kDelayColumn.width, 200 + kRow);
    const Surface before = ui.Render(*dlg);
    // Only the type texts change, so only the type column may differ between the two renders.
    records->SetTypeTexts("Pressionar", "Soltar");
    const Surface after = ui.Render(*dlg);
    auto same = [&](const CRect& cell) {
        for (int y = cell.top; y < cell.bottom; ++y) {
            for (int x = cell.left; x < cell.right; ++x) {
                if (before.GetPixel(x, y) != after.GetPixel(x, y)) return false;
            }
        }
        return true;
    };
    EXPECT_FALSE(same(type_cell));
    EXPECT_TRUE(same(delay_cell));
}

TEST_F(ListsTest, DelayEditorTakesTheTypedNumber) {
    records->AddString("A", kRecordKeyDown, 65, 120);
    records->AddString("A", kRecordKeyUp, 65, 0);
    EXPECT_FALSE(records->ShowEdit());  // nothing selected
    ui.MoveTo(*dlg, RecordRow(0));
    // Double-clicking row 0 selects it and opens the delay editor, filled with the row's current
    // delay.
    ui.DoubleClick(*dlg, RecordRow(0));
    ASSERT_TRUE(records->IsEditing());
    EXPECT_EQ(records->GetDelayField()->GetTitle(), "120");
    // The typed 250 replaces 120 rather than being added to it.
    ui.Type(*dlg, "250");
    ui.Key(*dlg, VK_RETURN);
    EXPECT_FALSE(records->IsEditing());
    EXPECT_EQ(records->GetRecordItems()[0].delay, 250);
    EXPECT_EQ(Sent().back(), (Notification{kRecordsId, QN_EDITEND, 0, 0}));

    // Letters do not go in, and a field left empty keeps the delay.
    ASSERT_TRUE(records->ShowEdit());
    ui.Type(*dlg, "soon");
    EXPECT_EQ(records->GetDelayField()->GetTitle(), "250");
    // One Backspace empties the whole field.
    ui.Key(*dlg, VK_BACK);
    EXPECT_EQ(records->GetDelayField()->GetTitle(), "");
    ui.Key(*dlg, VK_RETURN);
    // Enter on the empty field keeps 250 but still sends QN_EDITEND.
    EXPECT_EQ(records->GetRecordItems()[0].delay, 250);
    EXPECT_EQ(Sent().back(), (Notification{kRecordsId, QN_EDITEND, 0, 0}));
}

}  // namespace
}  // namespace quorvi
