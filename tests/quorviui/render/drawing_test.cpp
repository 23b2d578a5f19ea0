/*
 * Checks drawing helpers pixel by pixel on in-memory Surfaces through a DrawContext: nine-grid
 * frames, colour and alignment helpers, gradients, solid and rounded fills, text measuring and
 * drawing, the TextObserver report, and 24-bit bitmap export. Tests that need fonts or the program
 * folder construct a HeadlessUi first; the rest need none.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "quorviui/render/mrender.h"
#include "quorviui/render/text.h"
#include "quorviui/render/text_observer.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;

TEST(NineGrid, CornersKeepTheirSizeEdgesAndCentreStretch) {
    // A 12 x 12 source with a distinct colour in each of the nine 4 x 4 cells.
    const Argb cells[9] = {Argb(0xFF110000), Argb(0xFF220000), Argb(0xFF330000), Argb(0xFF440000), Argb(0xFF550000),
                           Argb(0xFF660000), Argb(0xFF770000), Argb(0xFF880000), Argb(0xFF990000)};
    Surface source(CSize(12, 12));
    {
        DrawContext dc(source);
        // Cell i sits in column i % 3 and row i / 3, so cell 4 covers (4, 4) to (8, 8); each probe
        // below names the cell it should show.
        for (int i = 0; i < 9; ++i) dc.FillRectReplace(CRect((i % 3) * 4, (i / 3) * 4, (i % 3) * 4 + 4, (i / 3) * 4 + 4), cells[i]);
    }
    auto image = Image::FromSurface(std::move(source));
    Surface target(CSize(40, 30));
    DrawContext dc(target);
    // The last argument, 4, is the border width. Corners copy as 4 x 4 blocks, edges stretch along
    // one axis and the centre along both, spanning 4 .. 36 across and 4 .. 26 down in the 40 x 30
    // target.
    MRender::DrawImageFrame(dc, *image, CRect(0, 0, 40, 30), 0, 0, 12, 12, 4);
    struct Probe {
        CPoint at;
        int cell;
    };
    // (36, 3) and (36, 26) are the first pixels of the right and bottom corner blocks (40 - 4 and
    // 30 - 4), which proves the corners are not scaled.
    const Probe probes[] = {
        {{0, 0}, 0},   {{3, 3}, 0},   {{20, 1}, 1},  {{39, 0}, 2},  {{36, 3}, 2},  {{1, 15}, 3},
        {{20, 15}, 4}, {{38, 15}, 5}, {{0, 29}, 6},  {{20, 28}, 7}, {{39, 29}, 8}, {{36, 26}, 8},
    };
    for (const auto& p : probes) EXPECT_EQ(target.GetPixel(p.at.x, p.at.y), cells[p.cell]) << p.at.x << "," << p.at.y;
}

TEST(NineGrid, DrawsOnlyTheRequestedStateFrame) {
    Surface source(CSize(20, 10));
    {
        DrawContext dc(source);
        dc.FillRectReplace(CRect(0, 0, 10, 10), Argb(0xFFFF0000));
        dc.FillRectReplace(CRect(10, 0, 20, 10), Argb(0xFF00FF00));
    }
    auto image = Image::FromSurface(std::move(source));
    Surface target(CSize(50, 30));
    DrawContext dc(target);
    // Source rectangle (10, 0, 10, 10) picks the right half; every probe, corners and centre
    // alike, shows only that half's colour, so nothing of the left frame bleeds in.
    MRender::DrawImageFrame(dc, *image, CRect(0, 0, 50, 30), 10, 0, 10, 10, 3);
    for (CPoint p : {CPoint(0, 0), CPoint(25, 15), CPoint(49, 29), CPoint(2, 28)})
        EXPECT_EQ(target.GetPixel(p.x, p.y), Argb(0xFF00FF00)) << p.x << "," << p.y;
}

TEST(DrawingHelpers, CheckAlphaColorLiftsOnlyPureBlack) {
    // Per these cases, only colours whose red, green and blue are all zero change, gaining 1 in
    // the lowest byte whatever their alpha; 0xFF000002 and 0x80FFFFFF pass through.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x00000000, 0x00000001}, {0xFF000000, 0xFF000001}, {0xFF000002, 0xFF000002}, {0x80FFFFFF, 0x80FFFFFF}};
    for (auto [in, out] : cases) {
        std::uint32_t c = in;
        MRender::CheckAlphaColor(c);
        EXPECT_EQ(c, out);
    }
}

TEST(DrawingHelpers, OriginPointAlignsContent) {
    struct Case {
        UINT h, v;
        CPoint expected;
    };
    // Content 40 x 20 in 100 x 50: h 1 centres to (100 - 40) / 2 = 30 and h 2 gives 60; v 4
    // centres to (50 - 20) / 2 = 15 and v 8 gives 30; 7, 7 gives (0, 0). In the rectangle form
    // below, x = 10 + 30 = 40 and y = 10 + 15 + 2 = 27.
    const Case cases[] = {{0, 0, {0, 0}}, {1, 4, {30, 15}}, {2, 8, {60, 30}}, {1, 0, {30, 0}}, {7, 7, {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(MRender::GetOriginPoint(100, 50, 40, 20, c.h, c.v), c.expected);
    // The rectangle form gives the aligned top-left corner, 2 pixels lower.
    EXPECT_EQ(MRender::GetOriginPoint(CRect(10, 10, 110, 60), 40, 20, 1, 4), CPoint(40, 27));
}

TEST(DrawingHelpers, GradientUsesTheMeanAlphaAndSkipsInvisibleOnes) {
    Surface target(CSize(10, 10));
    DrawContext dc(target);
    // Two colours of alpha 0 leave the target untouched, so its raw pixel stays 0.
    MRender::DrawGradient(dc, CRect(0, 0, 10, 10), Argb(0x00FF0000), Argb(0x00FF0000), true);
    EXPECT_EQ(target.RawPixel(5, 5), 0u);
    // Alphas 255 and 1 average to 128, and that value holds even at the left edge, so the fill
    // uses one mean alpha rather than ramping it.
    MRender::DrawGradient(dc, CRect(0, 0, 10, 10), Argb(0xFFFF0000), Argb(0x01FF0000), false);
    EXPECT_NEAR(target.GetPixel(0, 5).A(), 128, 1);
    // With the last argument true, the colour runs from top to bottom: row 0 is near black and row
    // 9 near white.
    MRender::DrawGradient(dc, CRect(0, 0, 10, 10), Argb(0xFF000000), Argb(0xFFFFFFFF), true);
    EXPECT_LT(target.GetPixel(5, 0).R(), 30);
    EXPECT_GT(target.GetPixel(5, 9).R(), 225);
}

TEST(DrawingHelpers, SolidFillsAreOpaqueAndRoundedCornersStayClear) {
    Surface target(CSize(20, 20));
    DrawContext dc(target);
    // ColorRef keeps red in its lowest byte, so 0x0000FF is expected back as opaque red,
    // 0xFFFF0000.
    MRender::FillSolidRect(dc, 0, 0, 20, 20, ColorRef(0x0000FF));
    EXPECT_EQ(target.GetPixel(10, 10), Argb(0xFFFF0000));
    target.Clear();
    // Radius 6 leaves the corner pixel transparent, while the middle of the top edge, away from
    // any corner, is filled.
    MRender::DrawRoundRectangle(dc, 0, 0, 20, 20, 6, Argb(0xFF00FF00));
    EXPECT_EQ(target.GetPixel(0, 0).A(), 0);
    EXPECT_EQ(target.GetPixel(10, 10), Argb(0xFF00FF00));
    EXPECT_EQ(target.GetPixel(10, 0), Argb(0xFF00FF00));
}

TEST(DrawingHelpers, TextMeasuresAndDraws) {
    HeadlessUi ui;  // fonts come from the same font configuration the windows use
    const Font font{"Arial", 14, 0};
    const CSize bounds = MRender::GetTextBounds(font, "Hello");
    EXPECT_GT(bounds.cx, 20);
    EXPECT_GE(bounds.cy, 15);
    // Bold may be at most 2 pixels narrower than regular, which leaves room for rounding.
    EXPECT_GT(MRender::GetTextBounds(Font{"Arial", 14, kFontBold}, "Hello").cx, bounds.cx - 2);
    CRect calc(5, 5, 200, 100);
    Surface target(CSize(200, 100));
    DrawContext dc(target);
    // DT_CALCRECT only resizes calc to fit the text and keeps its top-left corner.
    MRender::DrawText(dc, calc, "Hello", ColorRef(0xFFFFFF), font, DT_CALCRECT);
    EXPECT_EQ(calc.TopLeft(), CPoint(5, 5));
    EXPECT_GT(calc.Width(), 20);
    EXPECT_EQ(target.RawPixel(10, 10), 0u);  // measuring draws nothing
    CRect box(0, 0, 200, 100);
    MRender::DrawText(dc, box, "Hello", ColorRef(0xFFFFFF), font, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int lit = 0;
    // Counting only pixels with alpha over 128 keeps faint antialiased fringes from counting as
    // drawn text.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) lit += target.GetPixel(x, y).A() > 128;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(target.GetPixel(2, 2).A(), 0);  // centred, so the corner stays clear
}

TEST(DrawingHelpers, TextObserverHearsEachTextWithTheRoomItHad) {
    HeadlessUi ui;
    struct Heard : TextObserver {
        std::vector<DrawnText> texts;
        void OnText(const DrawnText& text) override { texts.push_back(text); }
    } heard;
    Surface target(CSize(200, 100));
    DrawContext dc(target);
    dc.SetTextObserver(&heard);
    const Font font{"Arial", 14, 0};
    StringFormat cut;
    cut.end_ellipsis = true;
    // Without end_ellipsis, the text is reported at its full measured width even though the box is
    // only 60 wide.
    DrawString(dc, "A caption far too long for its place", font, CRect(0, 0, 60, 20), Argb(0xFFFFFFFF), StringFormat{});
    DrawString(dc, "A caption far too long for its place", font, CRect(0, 30, 60, 50), Argb(0xFFFFFFFF), cut);
    {
        // The clip ends at x 30 while the layout box runs to 200, so the reported room is their
        // intersection, (0, 60, 30, 80).
        ClipScope clip(dc, CRect(0, 60, 30, 100));
        DrawString(dc, "Wide", font, CRect(0, 60, 200, 80), Argb(0xFFFFFFFF), StringFormat{});
    }
    ASSERT_EQ(heard.texts.size(), 3u);
    EXPECT_EQ(heard.texts[0].text, "A caption far too long for its place");
    EXPECT_GT(heard.texts[0].size.cx, 60);
    EXPECT_FALSE(heard.texts[0].shortened);
    EXPECT_LE(heard.texts[1].size.cx, 60);
    EXPECT_TRUE(heard.texts[1].shortened);
    // A control that clips narrower than the box it lays out in shows only the clipped part.
    EXPECT_EQ(heard.texts[2].box, CRect(0, 60, 200, 80));
    EXPECT_EQ(heard.texts[2].room, CRect(0, 60, 30, 80));
    // Detaching the observer stops the reports, so the fourth string adds nothing.
    dc.SetTextObserver(nullptr);
    DrawString(dc, "Unheard", font, CRect(0, 0, 200, 20), Argb(0xFFFFFFFF), StringFormat{});
    EXPECT_EQ(heard.texts.size(), 3u);
}

TEST(DrawingHelpers, SavesA24BitBitmapFile) {
    HeadlessUi ui;
    // 3 x 2 pixels: each row takes 3 * 3 = 9 bytes, padded to 12, after the 54 bytes of file and
    // info headers.
    Surface s(CSize(3, 2));
    DrawContext dc(s);
    dc.FillRectReplace(CRect(0, 0, 3, 2), Argb(0xFF102030));
    const std::string path = ui.ProgramFolder() + "out.bmp";
    ASSERT_EQ(MRender::SaveBitmapToFile(s, path), 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);  // rows padded to 12 bytes
    EXPECT_EQ(bytes[0], 'B');
    // Offset 28 is the bits-per-pixel field of the info header.
    EXPECT_EQ(bytes[28], 24);
    // Pixels are stored blue, green, red, so the first pixel of Argb 0xFF102030 begins with 0x30,
    // and its third byte is 0x10.
    EXPECT_EQ(bytes[54], 0x30);  // blue, green, red
    EXPECT_EQ(bytes[56], 0x10);
    // An empty Surface and a path into a folder that does not exist both make SaveBitmapToFile
    // return 0.
    EXPECT_EQ(MRender::SaveBitmapToFile(Surface(), path), 0);
    EXPECT_EQ(MRender::SaveBitmapToFile(s, ui.ProgramFolder() + "no/such/folder.bmp"), 0);
}

}  // namespace
}  // namespace quorvi
