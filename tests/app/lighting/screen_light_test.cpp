// Screen sync against a painted screen: the box filter, the cell read rules (cells past 18 × 6 repeat the
// last good colour), and a failed capture.

#include "app/lighting/pixel_image.h"
#include "app/lighting/screen_light.h"
#include "tests/app/lighting/fake_screen.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

using quorvi::ColorRef;
using testing::FakeScreen;

// Each case fills a source image, shrinks it into the target and compares packed 0xRRGGBB pixels.
TEST(BoxShrink, AveragesTheSourcePixelsOfEachTargetPixel) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint32_t> source;
        int target_width, target_height;
        std::vector<std::uint32_t> expected;
    };
    // In the first case each target pixel averages a 2 × 2 block whose blue values are 0, 255, 0
    // and 255: 127.5 rounds up to 0x80. Three columns into two give spans [0,1) and [1,3), so the
    // second pixel is (0x10 + 0x20) / 2 = 0x18. A smaller source has each pixel repeated.
    const Case cases[] = {
        {"even blocks, rounded", 4, 2, {0x000000, 0x0000FF, 0x00FF00, 0x00FF00, 0x000000, 0x0000FF, 0x00FF00, 0x00FF00},
         2, 1, {0x000080, 0x00FF00}},
        {"uneven spans", 3, 1, {0x300000, 0x100000, 0x200000}, 2, 1, {0x300000, 0x180000}},
        {"a smaller source is sampled", 2, 1, {0x010203, 0x0A0B0C}, 4, 1, {0x010203, 0x010203, 0x0A0B0C, 0x0A0B0C}},
        {"the top byte is ignored", 1, 1, {0xFF123456}, 1, 1, {0x123456}},
    };
    for (const Case& c : cases) {
        PixelImage source(c.width, c.height);
        source.pixels = c.source;
        PixelImage target(c.target_width, c.target_height);
        BoxShrink(source, target);
        EXPECT_EQ(target.pixels, c.expected) << c.name;
    }
}

TEST(BoxShrink, SkipsThePaddingAtTheEndOfEachRow) {
    // Two rows of one pixel, each row padded to eight bytes with bright filler.
    const std::uint32_t rows[] = {0x000010, 0xFFFFFF, 0x000030, 0xFFFFFF};
    PixelImage target(1, 1);
    // Raw rows of width 1 and height 2 with a stride of eight bytes: the pixels 0x10 and 0x30
    // average to 0x20, and the bright filler is never counted.
    BoxShrink(reinterpret_cast<const std::uint8_t*>(rows), 1, 2, 8, target);
    EXPECT_EQ(target.pixels[0], 0x000020u);
}

// Which of the 18 × 6 cells a pixel of the 480 × 270 picture belongs to, by the filter's spans.
int CellOf(int position, int cells, int length) {
    // Steps down from the last cell until its start, cell × length / cells, is at or below
    // position. With 480 into 18, cell 17 starts at 453, so x 460 is in cell 17 and x 452 in cell
    // 16, which starts at 426.
    int cell = cells - 1;
    while (cell * length / cells > position) --cell;
    return cell;
}

std::uint32_t CellPixel(int column, int row) {
    // Red depends on the column and green on the row, so every cell of the 18 × 6 grid gets its
    // own value; the largest channels are 210, 220 and 184, so no channel overflows a byte.
    return static_cast<std::uint32_t>((10 * column + 40) << 16 | (40 * row + 20) << 8 | (column * 7 + row * 13));
}

ColorRef CellColour(int column, int row) {
    const std::uint32_t pixel = CellPixel(column, row);
    // Splits the packed pixel into bytes so expectations have the same form as the values Colour
    // returns.
    return ColorRef::FromRgb(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                             static_cast<std::uint8_t>(pixel));
}

class ScreenLightTest : public ::testing::Test {
protected:
    // The thread finds no screen and sleeps; captures are made by hand.
    ScreenLight light{[] { return nullptr; }};
    // Paints every pixel with its cell's colour using the filter's own spans, so each capture cell
    // is uniform and averages to exactly that colour.
    FakeScreen cells{[](int x, int y) {
        return CellPixel(CellOf(x, ScreenLight::kCellColumns, ScreenLight::kCaptureWidth),
                         CellOf(y, ScreenLight::kCellRows, ScreenLight::kCaptureHeight));
    }};
};

TEST_F(ScreenLightTest, EachCellTakesTheColourOfItsPartOfTheScreen) {
    // Grid size in columns and rows; 18 × 6 matches the picture's cells one to one.
    light.Start(18, 6);
    ASSERT_TRUE(light.Capture(cells));
    for (int column = 0; column < 18; ++column) {
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(light.Colour(column, row), CellColour(column, row)) << column << ", " << row;
        }
    }
}

TEST_F(ScreenLightTest, CellsBeyondThePictureRepeatTheLastColourRead) {
    struct Case {
        int columns, rows;
        int column, row;
        ColorRef expected;
    };
    // Cells past the 18 × 6 picture repeat the last cell read. Columns are read in order, so past
    // the last column that is (17, 5), and below row 5 in column 4 it is (4, 5). A 40 × 12 request
    // is limited to 32 × 8.
    const Case cases[] = {
        {21, 6, 18, 0, CellColour(17, 5)},  // columns are read one after the other, rows within them
        {21, 6, 20, 3, CellColour(17, 5)},
        {21, 6, 17, 5, CellColour(17, 5)},
        {18, 8, 4, 6, CellColour(4, 5)},
        {18, 8, 4, 7, CellColour(4, 5)},
        {32, 8, 31, 7, CellColour(17, 5)},
        {40, 12, 31, 7, CellColour(17, 5)},  // held to the 32 × 8 grid
    };
    for (const Case& c : cases) {
        // The same light is started again for every case, so each case also checks a resize of a
        // grid already in use.
        light.Start(c.columns, c.rows);
        ASSERT_TRUE(light.Capture(cells));
        EXPECT_EQ(light.Colour(c.column, c.row), c.expected)
            << c.columns << " × " << c.rows << " grid, cell " << c.column << ", " << c.row;
    }
}

TEST_F(ScreenLightTest, AFailedCaptureKeepsTheColours) {
    light.Start(18, 6);
    ASSERT_TRUE(light.Capture(cells));
    // Solid white, so any colour overwritten by the failed capture would show.
    FakeScreen broken = FakeScreen::Solid(0xFFFFFF);
    broken.SetFailing(true);
    EXPECT_FALSE(light.Capture(broken));
    EXPECT_EQ(light.Colour(3, 2), CellColour(3, 2));
}

TEST_F(ScreenLightTest, GridsWithoutCellsAndCellsOutsideTheGridStayBlack) {
    // Both sizes have a dimension that is not positive; the test expects neither to take effect,
    // leaving every cell black.
    light.Start(0, 6);
    light.Start(6, -1);
    ASSERT_TRUE(light.Capture(cells));
    EXPECT_EQ(light.Colour(0, 0).value, 0u) << "no grid size was taken";
    // Negative indices, and column 32 or row 8, lie outside even the largest 32 × 8 grid.
    for (const auto& [column, row] : {std::pair{-1, 0}, {0, -1}, {32, 0}, {0, 8}}) {
        EXPECT_EQ(light.Colour(column, row).value, 0u) << column << ", " << row;
    }
}

}  // namespace
}  // namespace tastrel
