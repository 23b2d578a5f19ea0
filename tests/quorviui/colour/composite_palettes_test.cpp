/*
 * Tests two colour composites in a headless dialog. CColorPalette joins preset swatches, a current
 * swatch, an MPalette field, red, green and blue spins and a hex field. When any of these sets a
 * colour, the others follow and the composite reports the colour under kPaletteId; the tests read
 * the parts back by id through GetControl. CColorSelect is a column of swatches with ids from 631,
 * where a press reports the swatch's index and colour. Each fixture's Open builds the dialog and
 * must run before any helper, since the helpers dereference the composite.
 */
#include <gtest/gtest.h>

#include "quorviui/colour/ccolor_palette.h"
#include "quorviui/colour/ccolor_select.h"
#include "quorviui/colour/mpalette.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mspin_button.h"
#include "quorviui/core/notifications.h"
#include "tests/quorviui/colour/colour_notes.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::Notification;
using testing::RecordingDialog;

constexpr UINT kPaletteId = 600;
constexpr UINT kSelectId = 700;

class ColourPaletteTest : public ::testing::Test {
protected:
    RecordingDialog& Open() {
        return ui.OpenDialog({0, 0, 360, 260}, [this](RecordingDialog& d, CRect) {
            composite = Create<CColorPalette>(d, "CColorPalette", kPaletteId, {10, 10, 340, 240});
            ASSERT_NE(composite, nullptr);
        });
    }
    template <typename T>
    T* Part(UINT id) {
        // dynamic_cast yields null when no part has that id or the part is of another type, which
        // the null checks below rely on.
        return dynamic_cast<T*>(composite->GetControl(id));
    }
    std::vector<int> Spins() {
        std::vector<int> values;
        // Relies on the red, green and blue spin ids running consecutively, so the values come
        // back in R, G, B order.
        for (UINT id = CColorPalette::kRedSpinId; id <= CColorPalette::kBlueSpinId; ++id) values.push_back(Part<MSpinButton>(id)->GetCurValue());
        return values;
    }
    static std::vector<LPARAM> CompositeColours(const RecordingDialog& dlg) { return testing::ReportedColours(dlg, kPaletteId); }
    // Opens the hexadecimal field, selects all its text and types over it.
    void TypeHex(RecordingDialog& dlg, const std::string& text) {
        // The click focuses the field and Control+A selects all its text, so Type replaces the
        // text instead of appending to it.
        ui.Click(dlg, Part<MEdit>(CColorPalette::kHexEditId)->GetRect().CenterPoint());
        ui.Key(dlg, 'A', {.control = true});
        ui.Type(dlg, text);
    }

    HeadlessUi ui;
    CColorPalette* composite = nullptr;
};

TEST_F(ColourPaletteTest, BuildsItsPartsInStep) {
    Open();
    for (UINT id = 631; id <= 638; ++id) EXPECT_NE(Part<CColorButton>(id), nullptr) << id;
    // ColorRef keeps red in the low byte. 0x001B55 means red 0x55, green 0x1B and blue 0x00, as
    // the spins and the hex text "551B00" show when this preset is clicked in a later test.
    EXPECT_EQ(Part<CColorButton>(631)->GetColor(), ColorRef(0x001B55));
    // The eighth preset starts 175 pixels right of the composite's left edge and 5 below its top.
    EXPECT_EQ(Part<CColorButton>(638)->GetRect(), CRect(10 + 175, 15, 10 + 195, 35));
    auto* current = Part<CColorButton>(CColorPalette::kCurrentSwatchId);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetCheck(), 1);
    EXPECT_EQ(current->GetColor(), ColorRef(0x00E1FF));
    auto* palette = Part<MPalette>(CColorPalette::kPaletteId);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetRect(), CRect(10, 37, 243, 236));
    EXPECT_EQ(palette->GetPalletHeight(), 230 - 33);
    // The spins start at white while the hex field shows the palette's first colour, so the two
    // differ before anything is chosen.
    EXPECT_EQ(Spins(), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Part<MEdit>(CColorPalette::kHexEditId)->GetEditText(), "33FFFE") << "the palette's first colour";
    EXPECT_EQ(composite->GetSelectColor(), palette->GetSelectColor());
}

TEST_F(ColourPaletteTest, SixHexDigitsMoveEveryPart) {
    auto& dlg = Open();
    TypeHex(dlg, "ff8000");
    const ColorRef orange = ColorRef::FromRgb(255, 128, 0);
    EXPECT_EQ(Spins(), (std::vector<int>{255, 128, 0}));
    EXPECT_EQ(Part<MPalette>(CColorPalette::kPaletteId)->GetSelection(), RgbToHsl(orange));
    EXPECT_EQ(Part<CColorButton>(CColorPalette::kCurrentSwatchId)->GetColor(), orange);
    // Only the sixth character made a colour. The field's reports pass on to the owner, except the
    // text changes of fewer than six characters, which the composite keeps.
    EXPECT_EQ(CompositeColours(dlg), (std::vector<LPARAM>{LPARAM(orange.value)}));
    // Begin-edit, pressed and clicked come from the click that opened the field; the single text
    // change is the sixth character's.
    EXPECT_EQ(dlg.CodesFrom(CColorPalette::kHexEditId),
              (std::vector<UINT>{QN_EDITBEGIN, QN_PRESSED, QN_CLICKED, QN_TEXTCHANGED}));
}

TEST_F(ColourPaletteTest, FourCharactersOrBadPairsChangeLittle) {
    auto& dlg = Open();
    // Four digits are too few to make a colour, so the spins stay white and nothing is reported.
    TypeHex(dlg, "abcd");
    EXPECT_EQ(Spins(), (std::vector<int>{255, 255, 255}));
    EXPECT_TRUE(CompositeColours(dlg).empty());
    // A pair that does not start with a hexadecimal digit reads as 0.
    TypeHex(dlg, "zz1g80");
    // Each pair is read on its own: "zz" gives 0, "1g" stops at the g and gives 1, and "80" gives
    // 0x80.
    EXPECT_EQ(Spins(), (std::vector<int>{0, 1, 0x80}));
}

TEST_F(ColourPaletteTest, PresetsSpinsAndPaletteEachLeadTheOthers) {
    auto& dlg = Open();
    ui.Click(dlg, Part<CColorButton>(631)->GetRect().CenterPoint());
    // The preset's colour reaches the spins as R, G, B and the hex field as RRGGBB.
    EXPECT_EQ(Spins(), (std::vector<int>{0x55, 0x1B, 0x00}));
    EXPECT_EQ(Part<MEdit>(CColorPalette::kHexEditId)->GetEditText(), "551B00");
    EXPECT_EQ(Part<CColorButton>(CColorPalette::kCurrentSwatchId)->GetColor(), ColorRef(0x001B55));
    EXPECT_EQ(dlg.CodesFrom(631), (std::vector<UINT>{QN_PRESSED, QN_CLICKED})) << "the preset's own reports pass on";

    dlg.ClearNotifications();
    // One step up raises blue from 0x00 to 0x01. The hex text follows, and the composite reports
    // the new colour once.
    Part<MSpinButton>(CColorPalette::kBlueSpinId)->Step(true);
    const ColorRef stepped = ColorRef::FromRgb(0x55, 0x1B, 0x01);
    EXPECT_EQ(Part<MEdit>(CColorPalette::kHexEditId)->GetEditText(), "551B01");
    EXPECT_EQ(CompositeColours(dlg), (std::vector<LPARAM>{LPARAM(stepped.value)}));

    // The palette's own reports are answered by the composite, never passed on.
    dlg.ClearNotifications();
    auto* palette = Part<MPalette>(CColorPalette::kPaletteId);
    ui.Click(dlg, palette->GetFieldRect().CenterPoint());
    const ColorRef picked = palette->GetSelectColor();
    // No code under the palette's id reaches the dialog. The only report is the composite's, and
    // it carries the colour the palette ended on.
    EXPECT_TRUE(dlg.CodesFrom(CColorPalette::kPaletteId).empty());
    EXPECT_EQ(CompositeColours(dlg), (std::vector<LPARAM>{LPARAM(picked.value)}));
    EXPECT_EQ(Spins(), (std::vector<int>{picked.R(), picked.G(), picked.B()}));
}

TEST_F(ColourPaletteTest, ABlackPresetChoosesNothing) {
    auto& dlg = Open();
    // A preset set to 0 (black) is then clicked; the composite reports nothing and the spins stay
    // white.
    Part<CColorButton>(632)->SetColor(ColorRef(0));
    ui.Click(dlg, Part<CColorButton>(632)->GetRect().CenterPoint());
    EXPECT_TRUE(CompositeColours(dlg).empty());
    EXPECT_EQ(Spins(), (std::vector<int>{255, 255, 255}));
}

TEST_F(ColourPaletteTest, AnUncheckedCurrentSwatchKeepsItsColour) {
    auto& dlg = Open();
    // With the current swatch unchecked, a typed colour is still applied and reported, but the
    // swatch keeps its starting colour 0x00E1FF.
    Part<CColorButton>(CColorPalette::kCurrentSwatchId)->SetControlCheck(0);
    TypeHex(dlg, "102030");
    EXPECT_EQ(Part<CColorButton>(CColorPalette::kCurrentSwatchId)->GetColor(), ColorRef(0x00E1FF));
    EXPECT_EQ(CompositeColours(dlg), (std::vector<LPARAM>{LPARAM(ColorRef::FromRgb(0x10, 0x20, 0x30).value)}));
}

class ColourSelectTest : public ::testing::Test {
protected:
    RecordingDialog& Open() {
        return ui.OpenDialog({0, 0, 100, 220}, [this](RecordingDialog& d, CRect) {
            column = Create<CColorSelect>(d, "CColorSelect", kSelectId, {10, 10, 40, 200});
            ASSERT_NE(column, nullptr);
        });
    }
    std::vector<int> Checked() {
        std::vector<int> checked;
        for (int k = 0; k < CColorSelect::kSwatchCount; ++k)
            if (dynamic_cast<CColorButton*>(column->GetControl(631 + UINT(k)))->GetCheck()) checked.push_back(k);
        return checked;
    }

    HeadlessUi ui;
    CColorSelect* column = nullptr;
};

TEST_F(ColourSelectTest, SetColorIndexChecksOneOrNone) {
    Open();
    // An index in range checks that swatch and clears the rest: first 2, then 5.
    column->SetColorIndex(2);
    EXPECT_EQ(Checked(), (std::vector<int>{2}));
    column->SetColorIndex(5);
    EXPECT_EQ(Checked(), (std::vector<int>{5}));
    // The values 7, -2 and 100 are ignored and leave 5 checked, while -1 below clears every check.
    for (int ignored : {7, -2, 100}) column->SetColorIndex(ignored);
    EXPECT_EQ(Checked(), (std::vector<int>{5}));
    column->SetColorIndex(-1);
    EXPECT_TRUE(Checked().empty());
}

TEST_F(ColourSelectTest, APressReportsTheSwatchIndexAndColour) {
    auto& dlg = Open();
    auto* cyan = dynamic_cast<CColorButton*>(column->GetControl(634));
    // Swatches are 25 pixels apart. Index 3 sits 75 below the first swatch, which spans y 15 to
    // 35.
    EXPECT_EQ(cyan->GetRect(), CRect(10, 15 + 75, 30, 35 + 75));
    ui.Click(dlg, cyan->GetRect().CenterPoint());
    // The column's report comes first, with index 3 in its third field and 0x00FFFF as lparam. The
    // swatch's own pressed and clicked follow it.
    EXPECT_EQ(dlg.Notifications(), (std::vector<Notification>{{kSelectId, QN_COLORCHANGED, 3, LPARAM(0x00FFFF)},
                                                               {634, QN_PRESSED, 0, 0},
                                                               {634, QN_CLICKED, 0, 0}}));
    auto* white = dynamic_cast<CColorButton*>(column->GetControl(637));
    ASSERT_NE(white, nullptr);
    // Index 6, id 637, holds white.
    EXPECT_EQ(white->GetColor(), ColorRef(0xFFFFFF));
}

}  // namespace
}  // namespace quorvi
