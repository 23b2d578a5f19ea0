/*
 * Tests painting at the pixel level: the default background, how repaint requests are combined,
 * area fills and frames, skin states and the shared image cache, repaints after a partial paint,
 * the fading overlay message, the alpha fix-up on layered windows and the caret blink. Tests
 * render through ui.Render or ui.PixelAt, or compose straight into the manager's back buffer with
 * Compose. Colours are compared per channel with ExpectColour within a tolerance, and a few checks
 * compare alpha or raw pixel values directly.
 */
#include <gtest/gtest.h>

#include "quorviui/core/carea.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::HeadlessUi;
using testing::RecordingControl;
using testing::RecordingDialog;
using testing::SkinButton;

// Splits rgb, given as 0xRRGGBB, into channels and checks each within tolerance while ignoring
// alpha; 0x285055 becomes R 0x28, G 0x50, B 0x55.
void ExpectColour(Argb actual, std::uint32_t rgb, const char* where, int tolerance = 1) {
    EXPECT_NEAR(actual.R(), int((rgb >> 16) & 0xFF), tolerance) << where;
    EXPECT_NEAR(actual.G(), int((rgb >> 8) & 0xFF), tolerance) << where;
    EXPECT_NEAR(actual.B(), int(rgb & 0xFF), tolerance) << where;
}

class PaintTest : public ::testing::Test {
protected:
    HeadlessUi ui;
    WindowSystem& ws = WindowSystem::Instance();
};

TEST_F(PaintTest, DefaultBackgroundIsAOnePixelBorderAroundTheFill) {
    auto& dlg = ui.OpenDialog({0, 0, 200, 100});
    const Surface pixels = ui.Render(dlg);
    // COLORREF 0x555028 and 0x130D09 are RGB 28 50 55 and 09 0D 13.
    for (CPoint p : {CPoint(0, 0), CPoint(199, 0), CPoint(0, 99), CPoint(199, 99), CPoint(100, 0)})
        ExpectColour(pixels.GetPixel(p.x, p.y), 0x285055, "border");
    for (CPoint p : {CPoint(1, 1), CPoint(100, 50), CPoint(198, 98)}) ExpectColour(pixels.GetPixel(p.x, p.y), 0x090D13, "fill");
    EXPECT_EQ(pixels.GetPixel(50, 50).A(), 0xFE);
    // ColorRef values are in blue-green-red order and the fill comes first, so 0x0000FF paints a
    // red fill and 0x00FF00 a green border.
    dlg.GetPaintManager().SetBackColor(ColorRef(0x0000FF), ColorRef(0x00FF00));
    ExpectColour(ui.PixelAt(dlg, {50, 50}), 0xFF0000, "new fill");
    ExpectColour(ui.PixelAt(dlg, {0, 50}), 0x00FF00, "new border");
}

TEST_F(PaintTest, RepaintRequestsCoalesceIntoOneCompositionPerLoopTurn) {
    auto& dlg = ui.OpenDialog({0, 0, 300, 200});
    const HWND hwnd = dlg.GetSafeHwnd();
    PaintManager& pm = dlg.GetPaintManager();
    ui.RunFor(100);
    const auto presents = ws.GetPresentCount(hwnd);
    const auto compositions = pm.GetCompositionCount();
    // Fifty overlapping 10x10 rects from (0, 0, 10, 10) to (49, 49, 59, 59) merge into one update
    // rect, (0, 0, 59, 59).
    for (int i = 0; i < 50; ++i) pm.InvalidateRect(CRect(i, i, i + 10, i + 10), 0);
    EXPECT_EQ(ws.GetUpdateRect(hwnd), CRect(0, 0, 59, 59));
    // One pump presents and composes exactly once, however many requests were merged.
    ui.Pump();
    EXPECT_EQ(ws.GetPresentCount(hwnd), presents + 1);
    EXPECT_EQ(pm.GetCompositionCount(), compositions + 1);
    // Requests every 5 ms for 150 ms are painted at most once per 15 ms.
    const auto before = ws.GetPresentCount(hwnd);
    // Thirty requests 5 ms apart span 150 ms, about ten 15 ms paint intervals, so 8 to 11 presents
    // are accepted.
    for (int i = 0; i < 30; ++i) {
        pm.Invalidate();
        ui.RunFor(5);
    }
    const auto paints = ws.GetPresentCount(hwnd) - before;
    EXPECT_GE(paints, 8u);
    EXPECT_LE(paints, 11u);
    // Nothing to paint: nothing is composed.
    ui.RunFor(200);
    const auto idle = pm.GetCompositionCount();
    ui.RunFor(200);
    EXPECT_EQ(pm.GetCompositionCount(), idle);
}

TEST_F(PaintTest, AreasBlendTheirFillOrFillOpaqueOrFramed) {
    CArea *blended = nullptr, *opaque = nullptr, *framed = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        blended = static_cast<CArea*>(d.CreateArea("CArea", 1, {10, 10, 60, 60}, nullptr));
        opaque = static_cast<CArea*>(d.CreateArea("CArea", 2, {100, 10, 150, 60}, nullptr));
        framed = static_cast<CArea*>(d.CreateArea("CArea", 3, {200, 10, 250, 60}, nullptr));
    });
    // A fresh area has alpha start 80 and a white fill, which gives the blended pixels checked
    // below.
    EXPECT_EQ(blended->GetAlphaStart(), 80);
    EXPECT_EQ(blended->GetFillColor(), ColorRef(0xFFFFFF));
    // Turning transparency off makes the area fill opaque in the given colour; 0x0000FF in
    // blue-green-red order is red.
    opaque->SetTransparent(0, 0, ColorRef(0x0000FF));
    framed->SetTransparent(0, 0, ColorRef(0x00FF00));
    framed->SetFrame(1, Argb(0xFF0000FF));
    const Surface pixels = ui.Render(dlg);
    // White at alpha 51 over the fill 09 0D 13.
    auto mix = [](int back) { return (255 * 51 + back * 204 + 127) / 255; };
    const std::uint32_t expected = std::uint32_t(mix(0x09) << 16 | mix(0x0D) << 8 | mix(0x13));
    ExpectColour(pixels.GetPixel(30, 10), expected, "blended top", 2);
    ExpectColour(pixels.GetPixel(30, 59), expected, "blended bottom", 2);
    ExpectColour(pixels.GetPixel(120, 30), 0xFF0000, "opaque");
    // The one-pixel frame takes the corner pixel, and the opaque green fill starts one pixel in.
    ExpectColour(pixels.GetPixel(200, 10), 0x0000FF, "frame");
    ExpectColour(pixels.GetPixel(201, 11), 0x00FF00, "inside the frame");
}

TEST_F(PaintTest, SkinStatesComeFromTheCachedFrames) {
    const Argb red(0xFFFF0000), green(0xFF00FF00), blue(0xFF0000FF), grey(0xFF808080);
    // The skin's four frames stand for the states checked in order below: normal red, hover green,
    // pressed blue and disabled grey.
    ui.WriteSkin("btn.png", 40, 30, {red, green, blue, grey});
    SkinButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        button = AddTopLevel<SkinButton>(d, 5, {20, 20, 80, 60});
        ASSERT_TRUE(button->SetImage("btn.png", 4));
    });
    EXPECT_EQ(ui.PixelAt(dlg, {50, 40}), red);
    EXPECT_EQ(ui.PixelAt(dlg, {20, 20}), red);  // the corner of the nine-grid too
    ui.MoveTo(dlg, {50, 40});
    EXPECT_EQ(ui.PixelAt(dlg, {50, 40}), green);
    ui.Press(dlg, {50, 40});
    EXPECT_EQ(ui.PixelAt(dlg, {50, 40}), blue);
    ui.Release(dlg, {50, 40});
    button->SetEnabled(0);
    EXPECT_EQ(ui.PixelAt(dlg, {50, 40}), grey);
    // A second control asking for the same skin with another frame count shares the entry.
    auto* twin = AddTopLevel<SkinButton>(dlg, 6, {100, 20, 160, 60});
    // Asking again with another frame count reuses the cached entry as it is: the info pointer is
    // the same, frame_width stays 40 and the cache holds one entry.
    ASSERT_TRUE(twin->SetImage("btn.png", 2));
    EXPECT_EQ(twin->GetImageInfo(), button->GetImageInfo());
    EXPECT_EQ(twin->GetImageInfo()->frame_width, 40);
    EXPECT_EQ(dlg.GetPaintManager().GetImageCacheSize(), 1u);
    // A failed load leaves the control's previous image in place.
    EXPECT_FALSE(twin->SetImage("missing.png", 4));
    EXPECT_EQ(twin->GetImageInfo(), button->GetImageInfo());
}

TEST_F(PaintTest, AStateFirstShownInAPartialPaintIsNotKeptWithStalePixels) {
    // State 1 is see-through, so its slot shows whatever background it was rendered over.
    const Argb red(0xFFFF0000), see_through_green(0x8000FF00);
    ui.WriteSkin("two.png", 40, 30, {red, see_through_green, red, red});
    SkinButton* button = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100}, [&](RecordingDialog& d, CRect) {
        button = AddTopLevel<SkinButton>(d, 5, {20, 20, 80, 60});
        button->SetImage("two.png", 4);
    });
    PaintManager& pm = dlg.GetPaintManager();
    // A full compose first draws the button in state 0 everywhere.
    pm.Compose(pm.GetClientRect());
    button->SetState(1);
    pm.Compose(CRect(20, 20, 50, 60));  // only the left half is repainted
    // Under the repainted half, the see-through green sits over the dark background, so red is
    // low.
    EXPECT_LT(pm.GetBackBuffer().GetPixel(30, 40).R(), 40);
    EXPECT_EQ(pm.GetBackBuffer().GetPixel(70, 40), red);  // outside the paint: still the old look
    // Painted whole, the right half shows the dialog's background through the green, not the
    // old red look that lay outside the partial paint.
    pm.Compose(pm.GetClientRect());
    EXPECT_LT(pm.GetBackBuffer().GetPixel(70, 40).R(), 40);
    EXPECT_GT(pm.GetBackBuffer().GetPixel(70, 40).G(), 100);
}

TEST_F(PaintTest, SetImageNeedsAWindow) {
    ui.WriteSkin("btn.png", 4, 4, {Argb(0xFFFFFFFF)});
    // A control with no parent has no window to load images through, so SetImage fails.
    SkinButton loose(nullptr, 1, {0, 0, 10, 10});
    EXPECT_FALSE(loose.SetImage("btn.png", 4));
}

TEST_F(PaintTest, OverlayMessageIsDrawnLastAndFades) {
    auto& dlg = ui.OpenDialog({0, 0, 400, 300}, [&](RecordingDialog& d, CRect) {
        AddTopLevel<RecordingControl>(d, 1, {0, 0, 400, 300});
    });
    dlg.SetMessage("Saved");
    const Surface shown = ui.Render(dlg);
    ExpectColour(shown.GetPixel(101, 241), 0xE6E6E6, "overlay edge");
    ExpectColour(shown.GetPixel(290, 290), 0xFEFEFE, "overlay inside");
    // The wait covers 3000 ms plus 24 steps of 50 ms, after which the overlay is gone and the
    // control's own colour shows.
    ui.RunFor(3000 + 24 * 50);
    ExpectColour(ui.PixelAt(dlg, {290, 290}), 0x3366CC, "control again");
}

// Writes pixels as a window system without alpha would: colour with alpha 0.
class NoAlphaControl : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    // Writes straight into the target's pixel memory on the control's top row: a colour with alpha
    // 0, then an all-zero pixel. MarkDirty records that the surface changed.
    void DrawControl(DrawContext& dc, CRect) override {
        Surface& s = dc.Target();
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(s.Pixels()) + std::size_t(m_rect.top) * s.Stride());
        row[m_rect.left] = 0x00102030;
        row[m_rect.left + 1] = 0x00000000;
        s.MarkDirty();
    }
};

TEST_F(PaintTest, LayeredWindowsClearAndFixUpAlpha) {
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        d.SetLayeredWindow(1);
        AddTopLevel<NoAlphaControl>(d, 1, {10, 10, 20, 20});
    });
    const Surface pixels = ui.Render(dlg);
    // In a layered window, coloured pixels with alpha 0 are made fully opaque, while pure zero
    // stays transparent.
    EXPECT_EQ(pixels.RawPixel(10, 10), 0xFF102030u);  // coloured: made opaque
    EXPECT_EQ(pixels.RawPixel(11, 10), 0u);           // pure black: stays transparent
    EXPECT_EQ(pixels.GetPixel(50, 50).A(), 0xFE);
}

TEST_F(PaintTest, CaretBlinksInTheOwnersTextColour) {
    RecordingControl* owner = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 100, 100}, [&](RecordingDialog& d, CRect) {
        // The owner covers only one pixel, so the caret pixels at (40, 40) are drawn over the
        // plain dialog fill.
        owner = AddTopLevel<RecordingControl>(d, 1, {0, 0, 1, 1});
    });
    owner->SetTextColor(Argb(0xFF00FF00));
    owner->SetControlFocus(1);
    PaintManager& pm = dlg.GetPaintManager();
    // A 2-pixel-wide, 10-pixel-high caret at (40, 40) covers the sampled pixel (41, 45).
    pm.CreateCaret(2, 10);
    pm.SetCaretPos(owner, 40, 40);
    pm.ShowCaret(1);
    ExpectColour(ui.PixelAt(dlg, {41, 45}), 0x00FF00, "caret");
    ui.RunFor(WindowSystem::kCaretBlinkMs);
    // While the caret is hidden, the pixel shows the dialog fill 0x090D13.
    ExpectColour(ui.PixelAt(dlg, {41, 45}), 0x090D13, "blink off");
    ui.RunFor(WindowSystem::kCaretBlinkMs);
    ExpectColour(ui.PixelAt(dlg, {41, 45}), 0x00FF00, "blink on");
    owner->SetControlFocus(0);  // an owner without focus hides it for good
    ui.Render(dlg);
    EXPECT_FALSE(pm.IsCaretShown());
}

}  // namespace
}  // namespace quorvi
