/*
 * Exercises CColorButton swatches in a headless dialog: how checks are grouped, the enabled and
 * visible rules, press and release notifications, and the pixels each state draws. OpenRow must be
 * called first. It fills swatch[1] to swatch[4] and leaves swatch[0] unused, so each index equals
 * the control id. A check set through SetCheck or a click clears the other members of the same
 * group. SetControlCheck is used to set up states without that clearing and without the enabled
 * test.
 */
#include <gtest/gtest.h>

#include "quorviui/colour/ccolor_button.h"
#include "quorviui/core/notifications.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

// Drawn on the cell's left edge when it is hovered or checked; kOutlineDisabled is drawn there
// once the swatch is disabled.
constexpr Argb kOutlineLit{0xFFF5F5F5};
constexpr Argb kOutlineDisabled{0xFF808080};

class ColourButtonTest : public ::testing::Test {
protected:
    // Four swatches in a row, ids 1-4, 20 x 20, no group names.
    RecordingDialog& OpenRow() {
        return ui.OpenDialog({0, 0, 200, 60}, [this](RecordingDialog& d, CRect) {
            // Swatch k sits at (30k, 10) and is 20 x 20, so swatch 1 spans x 30 to 50 and swatch 4
            // spans x 120 to 140. The point (190, 50), used below to leave a swatch, lies outside
            // all four.
            for (UINT id = 1; id <= 4; ++id) swatch[id] = Create<CColorButton>(d, "CColorButton", id, CRect(CPoint(30 * int(id), 10), CSize(20, 20)));
        });
    }
    static CPoint Centre(const CColorButton* b) { return b->GetRect().CenterPoint(); }

    HeadlessUi ui;
    CColorButton* swatch[5] = {};
};

TEST_F(ColourButtonTest, AClickChecksItAndUnchecksEnabledVisibleMembersOfItsGroup) {
    auto& dlg = OpenRow();
    for (UINT id = 1; id <= 4; ++id) ASSERT_NE(swatch[id], nullptr);
    for (UINT id = 2; id <= 4; ++id) swatch[id]->SetCheck(1);
    // Setting a check clears the group too, so only the last one set is checked now.
    EXPECT_EQ(swatch[2]->GetCheck(), 0);
    EXPECT_EQ(swatch[4]->GetCheck(), 1);
    // SetControlCheck checks 2 and 3 without clearing 4, so three members are checked before the
    // click.
    swatch[2]->SetControlCheck(1);
    swatch[3]->SetControlCheck(1);
    swatch[3]->SetEnabled(0);
    swatch[4]->SetVisible(0);
    // The click clears swatch 2, the only other member still enabled and visible.
    ui.Click(dlg, Centre(swatch[1]));
    // Pressed is reported before clicked, both under the swatch's own id.
    EXPECT_EQ(dlg.CodesFrom(1), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    EXPECT_EQ(swatch[1]->GetCheck(), 1) << "a click leaves the swatch checked";
    EXPECT_EQ(swatch[2]->GetCheck(), 0);
    EXPECT_EQ(swatch[3]->GetCheck(), 1) << "disabled members are left alone";
    EXPECT_EQ(swatch[4]->GetCheck(), 1) << "hidden members are left alone";
    // Clicking it again keeps it checked.
    ui.Click(dlg, Centre(swatch[1]));
    EXPECT_EQ(swatch[1]->GetCheck(), 1);
}

TEST_F(ColourButtonTest, GroupNamesSeparateGroupsExactly) {
    auto& dlg = OpenRow();
    swatch[1]->SetGroupName("presets");
    swatch[2]->SetGroupName("Presets");
    swatch[3]->SetGroupName("presets");
    swatch[2]->SetCheck(1);
    // Swatch 3 shares the exact name "presets" with swatch 1. Swatch 2's capitalised name keeps it
    // in a separate group, so setting 3 leaves 2 checked.
    swatch[3]->SetCheck(1);
    ui.Click(dlg, Centre(swatch[1]));
    EXPECT_EQ(swatch[2]->GetCheck(), 1) << "group names compare case-sensitively";
    EXPECT_EQ(swatch[3]->GetCheck(), 0);
    EXPECT_EQ(swatch[4]->GetCheck(), 0);
}

TEST_F(ColourButtonTest, DisabledSwatchesIgnoreClicksAndSetCheck) {
    auto& dlg = OpenRow();
    swatch[1]->SetEnabled(0);
    EXPECT_EQ(swatch[1]->GetState(), CColorButton::kStateDisabled);
    // A disabled swatch returns 0 from SetCheck.
    EXPECT_EQ(swatch[1]->SetCheck(1), 0);
    ui.Click(dlg, Centre(swatch[1]));
    EXPECT_TRUE(dlg.Notifications().empty());
    swatch[1]->SetControlCheck(1);
    EXPECT_EQ(swatch[1]->GetCheck(), 1) << "SetControlCheck skips the enabled test";
}

TEST_F(ColourButtonTest, ReleaseOutsideAfterAPressSendsNoClick) {
    auto& dlg = OpenRow();
    ui.MoveTo(dlg, Centre(swatch[1]));
    ui.Press(dlg, Centre(swatch[1]));
    // Leaving before the release returns the swatch to its normal state, and the release sends no
    // click.
    ui.MoveTo(dlg, {190, 50});
    ui.Release(dlg, {190, 50});
    EXPECT_EQ(dlg.CodesFrom(1), (std::vector<UINT>{QN_PRESSED}));
    EXPECT_EQ(swatch[1]->GetState(), CColorButton::kStateNormal);
}

TEST_F(ColourButtonTest, CellsShowTheColourAndTheStateOutline) {
    auto& dlg = OpenRow();
    const ColorRef colour = ColorRef::FromRgb(0x20, 0x90, 0xE0);
    swatch[1]->SetColor(colour);
    const CRect r = swatch[1]->GetRect();
    // edge is the leftmost column at mid height, where the state outline shows; inside is 5 pixels
    // in, on the fill.
    const CPoint edge(r.left, r.top + 10), inside(r.left + 5, r.top + 10);
    EXPECT_EQ(ui.PixelAt(dlg, inside), Argb::FromColorRef(colour));
    EXPECT_NE(ui.PixelAt(dlg, edge), kOutlineLit) << "the normal cell has no outline";
    EXPECT_NE(ui.PixelAt(dlg, edge), kOutlineDisabled);
    ui.MoveTo(dlg, inside);
    EXPECT_EQ(ui.PixelAt(dlg, edge), kOutlineLit) << "hover shows at once";
    // The cursor leaves before the swatch is disabled, so hover no longer applies when the
    // disabled outline is read.
    ui.MoveTo(dlg, {190, 50});
    swatch[1]->SetEnabled(0);
    EXPECT_EQ(ui.PixelAt(dlg, edge), kOutlineDisabled);
    // Checked, the swatch shows the pressed cell whatever its state.
    swatch[1]->SetControlCheck(1);
    EXPECT_EQ(ui.PixelAt(dlg, edge), kOutlineLit);
}

TEST_F(ColourButtonTest, TheFramedLookIsTheSameInEveryState) {
    auto& dlg = OpenRow();
    swatch[1]->SetVisibleBorder(true);
    swatch[1]->SetColor(ColorRef::FromRgb(255, 255, 255));
    const CRect r = swatch[1]->GetRect();
    const struct {
        int inset;
        Argb colour;
    } rings[] = {{0, Argb(0xFFEBEBEB)}, {1, Argb(0xFF050505)}, {2, Argb(0xFF050505)}, {3, Argb(0xFFFFFFFF)}};
    for (bool hovered : {false, true}) {
        // The second pass hovers the centre, and every ring must read the same as in the first
        // pass.
        if (hovered) ui.MoveTo(dlg, r.CenterPoint());
        for (const auto& ring : rings) EXPECT_EQ(ui.PixelAt(dlg, {r.left + ring.inset, r.top + 10}), ring.colour) << ring.inset;
    }
}

}  // namespace
}  // namespace quorvi
