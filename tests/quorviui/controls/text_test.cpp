/*
 * Renders MText and CTextArea in a headless dialog. It checks wrapping and wheel scrolling of
 * multi-line text, the colouring of a marked word, and that a text area's painted area follows
 * SetRect. The checks read the virtual height and scroll offset, or sample pixels from the
 * rendered dialog.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/ctext_area.h"
#include "quorviui/controls/mtext.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

class TextTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

const char* kLongText =
    "Every key of the keyboard can carry another key, a combination, a media function or a macro; "
    "the assignments are stored per profile and take effect as soon as they are written.";

TEST_F(TextTest, MultiLineTextWrapsAndScrollsWhenTallerThanTheControl) {
    MText *single = nullptr, *multi = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 300}, [&](RecordingDialog& d, CRect) {
        single = Create<MText>(d, "MText", 1, {10, 10, 210, 40}, kLongText);
        multi = Create<MText>(d, "MText", 2, {10, 50, 210, 110}, kLongText);
    });
    ASSERT_NE(single, nullptr);
    multi->EnableMultiLine(1);
    // The single-line control's virtual height is one line of text and serves as the unit for the
    // wrapped one.
    const int line = single->GetVirtualHeight();
    EXPECT_GT(line, 10);
    EXPECT_GT(multi->GetVirtualHeight(), 3 * line);
    // Only the text that does not fit scrolls; the other lets the wheel pass.
    ui.Wheel(dlg, {50, 20}, -1);
    EXPECT_EQ(single->GetScrollOffset(), 0);
    ui.Wheel(dlg, {50, 80}, -1);
    EXPECT_GT(multi->GetScrollOffset(), 0);
    ui.Wheel(dlg, {50, 80}, -50);
    // Scrolling is clamped at the virtual height less the control's 60-pixel height (50 to 110),
    // so the last line meets the bottom.
    EXPECT_EQ(multi->GetScrollOffset(), multi->GetVirtualHeight() - 60);
    ui.Wheel(dlg, {50, 80}, 50);
    EXPECT_EQ(multi->GetScrollOffset(), 0);
}

TEST_F(TextTest, MarkedWordIsDrawnInItsOwnColour) {
    MText* text = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 400, 100}, [&](RecordingDialog& d, CRect) {
        text = Create<MText>(d, "MText", 1, {0, 0, 400, 100}, "");
        // A wide font and white text give the glyphs plenty of pixels, so green ones can only come
        // from the mark.
        text->SetFontWidth(40);
        text->SetTextColor(Argb(0xFFFFFFFF));
    });
    auto count_green = [&] {
        const Surface pixels = ui.Render(dlg);
        int green = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x) {
                const Argb p = pixels.GetPixel(x, y);
                if (p.G() > 200 && p.R() < 60 && p.B() < 60) ++green;
            }
        return green;
    };
    text->SetTitle("WWW MMM");
    EXPECT_EQ(count_green(), 0);
    text->SetMarkText("MMM", Argb(0xFF00FF00));
    EXPECT_GT(count_green(), 50);
    // The mark string is not in the new title, so nothing is green.
    text->SetTitleMarkText("MMM only", "absent", 0);
    EXPECT_EQ(count_green(), 0);
}

TEST_F(TextTest, TextAreaDrawsItsAreaBelowTheCaption) {
    CTextArea* area = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        area = AddTopLevel<CTextArea>(d, 5, {10, 10, 110, 60}, "Caption");
    });
    area->SetTransparent(0, 0, ColorRef(0x0000FF));
    // The area paints its rect; after SetRect the colour appears at the new place and is gone from
    // the old one.
    EXPECT_EQ(ui.PixelAt(dlg, {12, 12}), Argb(0xFFFF0000));
    area->SetRect(CRect(150, 10, 250, 60));
    EXPECT_EQ(ui.PixelAt(dlg, {152, 12}), Argb(0xFFFF0000));
    EXPECT_NE(ui.PixelAt(dlg, {12, 12}), Argb(0xFFFF0000));
}

}  // namespace
}  // namespace quorvi
