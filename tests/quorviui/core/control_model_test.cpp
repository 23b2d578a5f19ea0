/*
 * Tests the control model: how class names are matched, which names the factory knows and builds,
 * how a dialog attaches the controls and areas it creates, how lookup by ID walks the tree, when
 * visibility changes ask for a repaint, and how position items map to coordinates. Some tests use
 * bare objects with no window. The others open a headless dialog through HeadlessUi and build
 * controls in its setup callback, then check the results through public accessors and the window
 * system's update rectangle.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quorviui/core/carea.h"
#include "quorviui/core/position_item.h"
#include "quorviui/factory/control_factory.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::RecordingControl;
using testing::RecordingDialog;
using testing::TestPanel;

// A control reporting its own class name, as the radio button does.
class NamedControl : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    // Overriding the class name replaces the inherited one, so IsClass on this control no longer
    // matches the base name "QControl".
    const char* GetClassName() const override { return "RadioButton"; }
};

TEST(ClassNames, IsClassComparesTheWholeNameExactly) {
    RecordingControl plain(nullptr, 1, {});
    NamedControl radio(nullptr, 2, {});
    MDialog dialog;
    struct Case {
        MObject* object;
        const char* name;
        int expected;
    };
    // The cases show that matching is case-sensitive ("qcontrol" fails), needs the whole name
    // ("QControl2" fails), and returns 0 for a null name instead of matching.
    const Case cases[] = {
        {&plain, "QControl", 1}, {&plain, "qcontrol", 0}, {&plain, "QControl2", 0}, {&plain, nullptr, 0},
        {&radio, "QControl", 0}, {&radio, "RadioButton", 1}, {&dialog, "MDialog", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.object->IsClass(c.name), c.expected) << (c.name ? c.name : "null");
    // A bare MObject reports a null class name, so no name can match it.
    MObject bare;
    EXPECT_EQ(bare.GetClassName(), nullptr);
    EXPECT_EQ(bare.IsClass("QControl"), 0);
}

TEST(Factory, KnowsEveryCreatableClassNameAndBuildsTheOnesThatExist) {
    const char* names[] = {"CArea", "MPicture", "CPhotoFrame", "CSliderPicture", "CGifPicture", "MProgress", "MSlider",
                           "MLevelCtrl", "CColorButton", "MSpinButton", "CSpinButton", "CSwitchButton", "MComboBox",
                           "MTabCtrl", "CirclePalette", "CComboBoxList", "CDeviceCtrl", "BatteryCtrl", "MButton",
                           "CImageButton", "CTextButton", "CCheckButton", "CRadioButton", "CIconButton", "CTimerButton",
                           "CHelpButton", "MEdit", "MRichEdit", "MEditEx", "MenuItem", "MText", "MTabLayout", "MListBox",
                           "MPalette", "CColorPalette", "CColorSelect", "KeyboardCtrl"};
    for (const char* name : names) EXPECT_TRUE(IsFactoryClassName(name)) << name;
    // Classes built directly by their owners are not in the table.
    for (const char* name : {"MPanel", "DListBox", "CRecordList", "DPIControl", "carea", ""})
        EXPECT_FALSE(IsFactoryClassName(name)) << name;
    // The ID and rectangle come from the arguments; with these trailing arguments the area starts
    // hidden.
    std::unique_ptr<MControl> area(ConstructControl("CArea", nullptr, 3, {1, 2, 3, 4}, "ignored", 0, 1));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetControlID(), 3u);
    EXPECT_EQ(area->GetRect(), CRect(1, 2, 3, 4));
    EXPECT_FALSE(area->IsVisible());
    // Empty, null and unknown names each give null rather than a partly built control.
    EXPECT_EQ(ConstructControl("", nullptr, 1, {}, nullptr, 1, 1), nullptr);
    EXPECT_EQ(ConstructControl(nullptr, nullptr, 1, {}, nullptr, 1, 1), nullptr);
    EXPECT_EQ(ConstructControl("NoSuchControl", nullptr, 1, {}, nullptr, 1, 1), nullptr);
}

TEST(Factory, DialogCreationAttachesAndListsTheControl) {
    HeadlessUi ui;
    MControl *area = nullptr, *missing = nullptr, *control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        // CreateArea files the result in the paint manager's area list and CreateControl files it
        // in the dialog's control list, which is why each list holds exactly one entry below.
        area = d.CreateArea("CArea", 1, {0, 0, 10, 10}, nullptr);
        control = d.CreateControl("CArea", 2, {0, 0, 10, 10}, nullptr);
        // An unknown name returns null and adds nothing, so the control list still has only the
        // CArea made just above.
        missing = d.CreateControl("NoSuchControl", 3, {0, 0, 10, 10}, "x");
    });
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetManager(), &dlg.GetPaintManager());
    EXPECT_EQ(area->GetParentObject(), &dlg);
    EXPECT_EQ(dlg.GetPaintManager().GetAreas().size(), 1u);
    EXPECT_EQ(dlg.GetControls().size(), 1u);
    EXPECT_EQ(dlg.GetControls()[0], control);
    EXPECT_EQ(missing, nullptr);
}

TEST(Tree, GetControlSearchesDepthFirstAndPrefersControlsOverAreas) {
    HeadlessUi ui;
    TestPanel *outer = nullptr, *inner = nullptr;
    MControl *deep = nullptr, *as_control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
        // An area and a later control share ID 50, so the lookup below shows which list is
        // searched first.
        d.CreateArea("CArea", 50, {0, 0, 10, 10}, nullptr);
        // This panel is linked by hand: appended to the manager's control list and given the
        // manager, so children added through Add join the same window.
        outer = new TestPanel(&d, 10, {0, 0, 300, 200});
        d.GetPaintManager().AppendControl(outer, kControlList);
        outer->SetManager(&d.GetPaintManager());
        inner = outer->Add<TestPanel>(11, {0, 0, 200, 100});
        deep = inner->Add<RecordingControl>(42, {0, 0, 10, 10});
        as_control = d.CreateControl("CArea", 50, {20, 20, 30, 30}, nullptr);
    });
    EXPECT_EQ(dlg.GetControl(42), deep);       // two panels deep
    EXPECT_EQ(dlg.GetControl(50), as_control);  // the control list is searched before the areas
    EXPECT_EQ(dlg.GetControl(11), inner);
    EXPECT_EQ(dlg.GetControl(999), nullptr);
    // Within a control: its children in order, each before its own descendants.
    auto* first = outer->Add<RecordingControl>(42, {0, 0, 5, 5});
    EXPECT_EQ(outer->GetControl(42), deep);
    EXPECT_NE(first, deep);
}

TEST(Tree, VisibilityChangesRepaintOnlyWhenTheyChangeSomething) {
    HeadlessUi ui;
    RecordingControl* control = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        // The trailing 0 creates the control hidden, as the later "already hidden" step relies on.
        control = new RecordingControl(&d, 1, {10, 10, 50, 50}, 0);
        control->SetManager(&d.GetPaintManager());
        d.GetPaintManager().AppendControl(control, kControlList);
    });
    // Running the loop flushes pending paints, so each update-rectangle check starts empty.
    ui.RunFor(50);
    WindowSystem& ws = WindowSystem::Instance();
    control->SetVisible(0);  // already hidden
    EXPECT_TRUE(ws.GetUpdateRect(dlg.GetSafeHwnd()).IsRectEmpty());
    // Showing the control invalidates exactly its own rectangle, (10, 10, 50, 50).
    control->SetVisible(1);
    EXPECT_EQ(ws.GetUpdateRect(dlg.GetSafeHwnd()), CRect(10, 10, 50, 50));
    ui.RunFor(50);
    control->SetVisible(0);  // the area it occupied is repainted
    EXPECT_EQ(ws.GetUpdateRect(dlg.GetSafeHwnd()), CRect(10, 10, 50, 50));
    ui.RunFor(50);
    control->SetRect(100, 20, 20, 20);  // hidden: moving it repaints nothing
    EXPECT_TRUE(ws.GetUpdateRect(dlg.GetSafeHwnd()).IsRectEmpty());
}

TEST(Tree, ParentVisibilityStopsAtTheDialog) {
    // The dialog has no window; IsParentVisible still stops its upward walk here.
    MDialog dialog;
    TestPanel outer(&dialog, 1, {});
    auto* inner = new TestPanel(&outer, 2, {});
    outer.AppendControl(inner, kControlList);
    auto* leaf = new RecordingControl(inner, 3, {});
    inner->AppendControl(leaf, kControlList);
    EXPECT_TRUE(leaf->IsParentVisible());
    // Hiding any ancestor below the dialog makes the leaf's parent chain invisible.
    inner->SetVisible(0, 0);
    EXPECT_FALSE(leaf->IsParentVisible());
    inner->SetVisible(1, 0);
    outer.SetVisible(0, 0);
    EXPECT_FALSE(leaf->IsParentVisible());
    // The walk ends at the dialog, so outer's own hidden flag does not count for outer.
    EXPECT_TRUE(outer.IsParentVisible());  // its parent is the dialog
}

TEST(PositionItems, ValueFollowsTheMode) {
    struct Case {
        Q_POSITION_ITEM item;
        float expected;
    };
    const Case cases[] = {
        {{0, false, 5}, 15}, {{0, true, 5}, 105}, {{1, false, 10}, 70}, {{1, true, 10}, 50},
        {{2, false, 25}, 35}, {{2, false, 150}, 110}, {{7, false, 5}, 0},
    };
    // With start 10 and end 110 the expected values show: mode 0 measures from the start (10 + 5 =
    // 15) or, flagged, from the end (110 - 5 = 105); mode 1 from the midpoint 60 (60 + 10 = 70, 60
    // - 10 = 50); mode 2 as a percentage of the span (10 + 25% of 100 = 35), with 150% held at
    // 110; the unknown mode 7 gives 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PositionItem2Value(c.item, 10, 110), c.expected) << c.item.mode;
}

}  // namespace
}  // namespace quorvi
