/*
 * Drives an MPalette inside a headless dialog. The tests check how its hue-by-lightness field and
 * its saturation bar map pixels to HSL units and back, what its palette bitmap holds, and which
 * mouse actions send QN_COLORCHANGED. Open builds the control in the dialog's create callback and
 * stores the pointer in the fixture, so every test calls it first. ColourNotes keeps only the
 * notes from kId. A field press or drag moves the ring and reports the colour on release, while a
 * bar drag reports each move with a zero WPARAM.
 */
#include <gtest/gtest.h>

#include "quorviui/colour/mpalette.h"
#include "quorviui/core/notifications.h"
#include "tests/quorviui/colour/colour_notes.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

constexpr UINT kId = 620;

class MPaletteTest : public ::testing::Test {
protected:
    // Field (10, 10)-(210, 160), bar (216, 10)-(248, 160), pallet height 150.
    RecordingDialog& Open() {
        return ui.OpenDialog({0, 0, 300, 200}, [this](RecordingDialog& d, CRect) {
            palette = Create<MPalette>(d, "MPalette", kId, {10, 10, 248, 170});
            ASSERT_NE(palette, nullptr);
        });
    }
    static std::vector<Notification> ColourNotes(const RecordingDialog& dlg) { return testing::ColourNotes(dlg, kId); }

    HeadlessUi ui;
    MPalette* palette = nullptr;
};

TEST_F(MPaletteTest, LaysOutTheFieldAndTheBarFromItsRectangle) {
    Open();
    EXPECT_EQ(palette->GetFieldRect(), CRect(10, 10, 210, 160));
    EXPECT_EQ(palette->GetBarRect(), CRect(216, 10, 248, 160));
    EXPECT_EQ(palette->GetSelection(), (Hsl{180, 200, 120}));
    // Ring x is 10 + 180 * 200 / 360 = 110. Ring y uses lightness minus 20, so 120 gives 10 + 100
    // * 150 / 180 = 93 with integer division.
    EXPECT_EQ(palette->GetRingPoint(), CPoint(10 + 200 * 180 / 360, 10 + 100 * 150 / 180));
    palette->SetPalletHeight(100);
    EXPECT_EQ(palette->GetFieldRect().Height(), 150) << "the rectangles follow at the next resize";
    palette->SetRect(CRect(0, 0, 238, 150));
    // The field is 100 tall, which is the pallet height and not the rectangle's 150. Its width is
    // 238 minus the 32-pixel bar and the 6-pixel gap, which is 200.
    EXPECT_EQ(palette->GetFieldRect(), CRect(0, 0, 200, 100));
    EXPECT_EQ(palette->GetBarRect(), CRect(206, 0, 238, 100));
}

TEST_F(MPaletteTest, BlackPutsTheRingOnTheFieldsTopEdge) {
    Open();
    palette->SetSelectColor(ColorRef(0));
    // Lightness 0 is below the 20 that the field's top row stands for, so the ring rests on the
    // top edge, with hue 0 at the left edge.
    EXPECT_EQ(palette->GetRingPoint(), CPoint(10, 10));
    EXPECT_EQ(palette->GetSelectColor(), ColorRef(0));
    palette->SetSelectColor(ColorRef::FromRgb(255, 128, 0));
    EXPECT_EQ(palette->GetSelection(), (Hsl{30, 200, 100}));
    // Lightness 100 puts the ring (100 - 20) * 150 / 180 = 66 rows down, and hue 30 puts it 16
    // columns in.
    EXPECT_EQ(palette->GetRingPoint(), CPoint(10 + 200 * 30 / 360, 10 + 80 * 150 / 180));
}

TEST_F(MPaletteTest, ComputedBlackIsWrittenAsRedOne) {
    Open();
    const Surface& bitmap = palette->GetPaletteBitmap();
    ASSERT_TRUE(bitmap.IsValid());
    // Row 0 of the field has lightness 0; the bar's top row is grey at the selection's lightness.
    EXPECT_EQ(bitmap.RawPixel(0, 0), 0xFF010000u);
    // Pixel (100, 100) holds hue 100 and lightness 100, so the bitmap is addressed in HSL units
    // and not in field pixels.
    EXPECT_EQ(bitmap.RawPixel(100, 100), Argb::FromColorRef(HslToRgb(Hsl{100, 200, 100})).value);
    const ColorRef grey = HslToRgb(Hsl{180, 0, 120});
    EXPECT_EQ(bitmap.RawPixel(MPalette::kBarColumn, 0), Argb::FromColorRef(grey).value);
}

TEST_F(MPaletteTest, APressInTheFieldReportsANewColour) {
    auto& dlg = Open();
    ui.Click(dlg, {110, 85});
    // The point (110, 85) gives hue (110 - 10) * 360 / 200 = 180 and lightness 75 * 180 / 150 + 20
    // = 110. Saturation keeps the 200 it started with.
    const Hsl expected{180, 200, 75 * 180 / 150 + 20};
    EXPECT_EQ(palette->GetSelection(), expected);
    EXPECT_EQ(palette->GetRingPoint(), CPoint(110, 85));
    const ColorRef colour = HslToRgb(expected);
    EXPECT_EQ(ColourNotes(dlg), (std::vector<Notification>{{kId, QN_COLORCHANGED, WPARAM(colour.value), 0}}));
    // The same point again changes nothing and reports nothing.
    ui.Click(dlg, {110, 85});
    EXPECT_EQ(ColourNotes(dlg).size(), 1u);
}

TEST_F(MPaletteTest, DraggingTheFieldReportsOnlyTheColourItEndsOn) {
    auto& dlg = Open();
    ui.MoveTo(dlg, {60, 40});
    ui.Press(dlg, {60, 40});
    dlg.ClearNotifications();
    ui.MoveTo(dlg, {100, 60});
    ui.MoveTo(dlg, {150, 100});
    EXPECT_TRUE(ColourNotes(dlg).empty());
    EXPECT_EQ(palette->GetRingPoint(), CPoint(150, 100));
    ui.Release(dlg, {150, 100});
    // The release at (150, 100) gives hue 140 * 360 / 200 = 252 and lightness 90 * 180 / 150 + 20
    // = 128.
    const ColorRef colour = HslToRgb(Hsl{(150 - 10) * 360 / 200, 200, 90 * 180 / 150 + 20});
    EXPECT_EQ(ColourNotes(dlg), (std::vector<Notification>{{kId, QN_COLORCHANGED, WPARAM(colour.value), 0}}));
}

TEST_F(MPaletteTest, DraggingTheBarReportsEveryMove) {
    auto& dlg = Open();
    ui.MoveTo(dlg, {230, 40});
    ui.Press(dlg, {230, 40});
    // The press is 30 rows into a bar that starts at y 10, so saturation is 30 * 200 / 150 = 40.
    EXPECT_EQ(palette->GetSelection().saturation, 30 * 200 / 150);
    dlg.ClearNotifications();
    for (int y : {60, 80, 165}) ui.MoveTo(dlg, {230, y});
    // Bar moves report with a zero WPARAM, unlike a field release, which carries the colour.
    const Notification move{kId, QN_COLORCHANGED, 0, 0};
    EXPECT_EQ(ColourNotes(dlg), (std::vector<Notification>{move, move, move}));
    EXPECT_EQ(palette->GetSelection().saturation, 200) << "clamped below the bar";
    ui.Release(dlg, {230, 165});
    EXPECT_EQ(ColourNotes(dlg).size(), 3u) << "the release after a bar drag adds nothing";
}

TEST_F(MPaletteTest, DisabledItIgnoresTheMouse) {
    auto& dlg = Open();
    palette->SetEnabled(0);
    const Hsl before = palette->GetSelection();
    ui.Click(dlg, {110, 85});
    EXPECT_EQ(palette->GetSelection(), before);
    EXPECT_TRUE(ColourNotes(dlg).empty());
}

TEST_F(MPaletteTest, AMissingThumbImageLeavesNone) {
    Open();
    // SetThumbImage returns 0 when the file cannot be loaded.
    EXPECT_EQ(palette->SetThumbImage("missing.png"), 0);
    EXPECT_FALSE(palette->HasThumbImage());
    ui.WriteSkin("thumb.png", 8, 8, {Argb(0xFFFFFFFF), Argb(0xFF000000), Argb(0xFF000000), Argb(0xFF000000)});
    palette->SetThumbImage("thumb.png");
    EXPECT_TRUE(palette->HasThumbImage());
}

}  // namespace
}  // namespace quorvi
