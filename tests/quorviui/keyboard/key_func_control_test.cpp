/*
 * Tests KeyFuncControl, a picker of keyboard and media functions. BuildKeyFuncItems supplies the
 * item table with values and rects. The fixture writes a four-frame skin, places the picker in a
 * dialog, loads the skin and calls InitItemInfo. The tests then click, hover and check items, and
 * read back notifications, check marks, pixels and tooltips. Rects from GetItemRect are used
 * directly as dialog points.
 */
#include <gtest/gtest.h>

#include <set>

#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/key_func_control.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

// The id carried by each of the picker's notifications.
constexpr UINT kPickerId = 69;
constexpr CPoint kOrigin{10, 20};
// One colour per frame of the skin the fixture writes. The cap test shows frame 0 idle, 1 hovered,
// 2 pressed or checked, and 3 disabled.
constexpr Argb kFrames[4] = {Argb(0xFF101010), Argb(0xFF404040), Argb(0xFF808080), Argb(0xFFC0C0C0)};

TEST(KeyFuncItems, MediaRowThenAFullKeyboardWithDistinctValues) {
    // 122 items: the first kMediaItemCount form the media row, and the rest the keyboard.
    const std::vector<KeyFuncItem> items = BuildKeyFuncItems();
    ASSERT_EQ(items.size(), 122u);
    const int media_codes[] = {249, 242, 240, 232, 238, 236, 237, 239, 233, 234, 235, 241, 246, 245, 243, 244, 248, 247};
    for (int i = 0; i < kMediaItemCount; ++i) {
        EXPECT_EQ(items[i].value, media_codes[i]) << i;
        // Media items are 43 x 28 caps placed every 50 pixels along the top row, so item 2 starts
        // at x = 100.
        EXPECT_EQ(items[i].rect, CRect(CPoint(i * 50, 0), CSize(43, 28))) << i;
        EXPECT_EQ(items[i].icon.rfind("icon//icon_", 0), 0u) << i;
        EXPECT_TRUE(items[i].caption.empty());
        EXPECT_FALSE(items[i].desc.empty());
    }
    struct Key {
        int index;
        const char* caption;
        int value;
        CRect rect;
    };
    // Keys start at index 18 on the row at y = 38. Esc, F1 and F2 are 36 wide, and F2 starts 3
    // pixels after F1's right edge at 114. Entries with a null rect skip the rect check.
    for (const Key& k : {Key{18, "Esc", 41, {0, 38, 36, 66}}, Key{19, "F1", 58, {78, 38, 114, 66}},
                         Key{20, "F2", 59, {117, 38, 153, 66}}, Key{31, "Print", 70, {}}, Key{32, "Scroll Lock", 71, {}},
                         Key{33, "Pause", 72, {}}, Key{34, "~", 53, {}}, Key{35, "1", 30, {}}}) {
        EXPECT_EQ(items[k.index].caption, k.caption);
        EXPECT_EQ(items[k.index].value, k.value) << k.caption;
        if (!k.rect.IsRectNull()) {
            EXPECT_EQ(items[k.index].rect, k.rect) << k.caption;
        }
    }
    std::set<int> values;
    // Every value is unique, every rect non-empty, and no two rects overlap; the inner loop checks
    // each pair once.
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(values.insert(items[i].value).second) << "value " << items[i].value << " twice";
        EXPECT_FALSE(items[i].rect.IsRectEmpty());
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_TRUE(items[i].rect.Intersect(items[j].rect).IsRectEmpty()) << items[i].caption << " / " << items[j].caption;
    }
}

class KeyFuncControlTest : public ::testing::Test {
protected:
    // The skin is written before the dialog is built, because the build callback names it in
    // SetImage with 4 frames.
    KeyFuncControlTest() {
        ui.WriteSkin("img_customkey.png", 40, 28, {kFrames[0], kFrames[1], kFrames[2], kFrames[3]});
        dlg = &ui.OpenDialog({0, 0, 920, 260}, [this](RecordingDialog& d, CRect) {
            // The picker is placed at (10, 20), 900 x 230, inside the 920 x 260 dialog.
            picker = new KeyFuncControl(&d, kPickerId, CRect(kOrigin, CSize(900, 230)));
            picker->SetManager(&d.GetPaintManager());
            d.GetPaintManager().AppendControl(picker, kControlList);
            picker->SetImage("img_customkey.png", 4);
            picker->InitItemInfo();
        });
    }

    CPoint CentreOf(int index) const { return picker->GetItemRect(index).CenterPoint(); }
    // A point on the cap away from its caption and check mark.
    CPoint CapOf(int index) const { return picker->GetItemRect(index).TopLeft().Offset(4, 24); }
    // Linear search of the item table by value; returns -1 when no item has it.
    int IndexOf(int value) const {
        for (int i = 0; i < picker->GetItemCount(); ++i)
            if (picker->GetItems()[i].value == value) return i;
        return -1;
    }

    HeadlessUi ui;
    RecordingDialog* dlg = nullptr;
    KeyFuncControl* picker = nullptr;
};

TEST_F(KeyFuncControlTest, ClickingAnItemReportsItsValue) {
    // Two clicks, each expected to report QN_CLICKED with the item's value followed by its index.
    const int esc = IndexOf(41), mute = IndexOf(235);
    ui.Click(*dlg, CentreOf(esc));
    ui.Click(*dlg, CentreOf(mute));
    // Pressed on one item and released on another: nothing is chosen.
    ui.MoveTo(*dlg, CentreOf(esc));
    ui.Press(*dlg, CentreOf(esc));
    ui.MoveTo(*dlg, CentreOf(esc + 1));
    // A release off the pressed item sends nothing.
    ui.Release(*dlg, CentreOf(esc + 1));
    const std::vector<Notification> expected = {{kPickerId, QN_CLICKED, 41, esc}, {kPickerId, QN_CLICKED, 235, mute}};
    EXPECT_EQ(dlg->Notifications(), expected);

    int index = -1, value = 0, checked = -1, media = -1;
    std::string desc;
    // The current item is esc, the last one pressed, even though that press never completed a
    // click. media is 0 for a keyboard key.
    ASSERT_TRUE(picker->GetCurItemData(index, value, checked, media, desc));
    EXPECT_EQ(index, esc);  // the last item pressed
    EXPECT_EQ(value, 41);
    EXPECT_EQ(media, 0);

    dlg->ClearNotifications();
    picker->SetEnabled(0);
    // A disabled picker reports no clicks.
    ui.Click(*dlg, CentreOf(esc));
    EXPECT_TRUE(dlg->Notifications().empty());
}

TEST_F(KeyFuncControlTest, CheckMarksFollowTheValue) {
    struct Case {
        int value;
        int checked_index;
    };
    // Each call checks at most the one item with that value and unchecks the rest; 0 and 12345
    // leave no item checked.
    for (const Case& c : {Case{41, IndexOf(41)}, Case{238, IndexOf(238)}, Case{0, -1}, Case{12345, -1}}) {
        picker->SetItemCheckByItemData(c.value);
        for (int i = 0; i < picker->GetItemCount(); ++i)
            EXPECT_EQ(picker->GetItems()[i].checked, i == c.checked_index) << "value " << c.value << " item " << i;
    }
}

TEST_F(KeyFuncControlTest, CapsShowHoverPressAndCheckStates) {
    const int a = IndexOf(4), b = IndexOf(5);
    // Reads the rendered pixel at a point on the cap that is clear of the caption and check mark.
    auto cap = [&](int index) { return ui.PixelAt(*dlg, CapOf(index)); };
    EXPECT_EQ(cap(a), kFrames[0]);
    ui.MoveTo(*dlg, CentreOf(a));
    EXPECT_EQ(cap(a), kFrames[1]);
    ui.Press(*dlg, CentreOf(a));
    EXPECT_EQ(cap(a), kFrames[2]);
    ui.Release(*dlg, CentreOf(a));
    // Checking b shows the pressed frame 2 without any pointer input.
    picker->SetItemCheckByItemData(5);
    EXPECT_EQ(cap(b), kFrames[2]);
    // Disabled overrides both the idle and the checked look, so each cap shows frame 3.
    picker->SetEnabled(0);
    EXPECT_EQ(cap(a), kFrames[3]);
    EXPECT_EQ(cap(b), kFrames[3]);
}

TEST_F(KeyFuncControlTest, DescriptionsByValueAreTheTipsOfTheFunctions) {
    const int calculator = IndexOf(242), esc = IndexOf(41);
    // SetItemDesc finds the item by value, and returns false when no item has it, as with 999.
    EXPECT_TRUE(picker->SetItemDesc(242, "Rechner"));
    EXPECT_FALSE(picker->SetItemDesc(999, "none"));
    EXPECT_EQ(picker->GetItems()[calculator].desc, "Rechner");
    PaintManager& pm = dlg->GetPaintManager();
    // Hovering a media item, which has no caption, shows its description as the tooltip.
    ui.MoveTo(*dlg, CentreOf(calculator));
    EXPECT_TRUE(pm.IsTooltipShown());
    EXPECT_EQ(pm.GetTooltipText(), "Rechner");
    // A key's cap already says what it is.
    ui.MoveTo(*dlg, CentreOf(esc));
    EXPECT_FALSE(pm.IsTooltipShown());
}

TEST_F(KeyFuncControlTest, ClearedPickerHasNothingToChoose) {
    picker->ClearItems();
    EXPECT_EQ(picker->GetItemCount(), 0);
    // A click inside the picker's area with no items sends no notification, and GetCurItemData
    // returns false.
    ui.Click(*dlg, kOrigin.Offset(20, 50));
    EXPECT_TRUE(dlg->Notifications().empty());
    int index, value, checked, media;
    std::string desc;
    EXPECT_FALSE(picker->GetCurItemData(index, value, checked, media, desc));
}

}  // namespace
}  // namespace quorvi
