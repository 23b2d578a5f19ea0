/*
 * Paints the keyboard picture for a fixed four-key spec and keeps its straight ARGB pixels for
 * every test. The tests check the canvas size, that each cap's outline lies exactly on its key
 * rectangle, and that bright legend pixels appear only on keys with a name or an icon.
 */
#include "tools/skingen/keyboard_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tastrel::skingen {
namespace {

class KeyboardPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Painting happens in SetUp, so each TEST_F sees a fresh canvas. The Ok assertion stops
        // the test before pixels_ is read from a failed canvas.
        canvas_ = std::make_unique<Canvas>(PaintKeyboardPicture(spec_));
        ASSERT_TRUE(canvas_->Ok());
        pixels_ = canvas_->StraightArgb();
    }
    // Row-major index using the spec's width. There are no bounds checks, so every sample must lie
    // inside the 220 × 100 canvas.
    std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * spec_.width + x]; }
    // Sum of absolute differences over all four 8-bit channels, from 0 to 1020.
    static int Distance(std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16, 24}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum;
    }
    // Integer luma weighted 3:6:1 over 10, so white gives 255 and black gives 0.
    static int Luma(std::uint32_t p) { return (int((p >> 16) & 0xFF) * 3 + int((p >> 8) & 0xFF) * 6 + int(p & 0xFF)) / 10; }
    // Counts pixels with luma above 150 inside the key, inset 3 pixels from the left, top and
    // right and 4 from the bottom, so the outline is never counted. For the 40 × 40 key at (20,
    // 20), the scan covers y 23–55 and x 23–56.
    int BrightPixels(const LayoutKey& k) const {
        int count = 0;
        for (int y = k.top + 3; y < k.top + k.height - 4; ++y) {
            for (int x = k.left + 3; x < k.left + k.width - 3; ++x) count += Luma(At(x, y)) > 150;
        }
        return count;
    }

    // Keys are spaced so the two pixels outside each edge lie in the gap and on the canvas. Key 0
    // ends at x 59 and key 1 starts at 66. The lowest probe is 64 + 30 - 1 + 2 = 95 < 100, and the
    // furthest right is 112 + 60 - 1 + 2 = 173 < 220.
    KeyboardPictureSpec spec_{"kb.png",
                              220,
                              100,
                              {{"A", "", 20, 20, 40, 40},
                               {"", "", 66, 20, 40, 40},
                               {"", "icon/icon_vol_mute.png", 112, 20, 60, 40},
                               {"Caps Lock", "", 20, 64, 90, 30}}};
    std::unique_ptr<Canvas> canvas_;
    std::vector<std::uint32_t> pixels_;
};

TEST_F(KeyboardPictureTest, HasTheLayoutsSize) {
    EXPECT_EQ(canvas_->Width(), 220);
    EXPECT_EQ(canvas_->Height(), 100);
}

// The views hit-test the layout's rectangles over this picture, so each cap's outline must start
// on the first pixel of its rectangle and end on the last, on all four sides.
TEST_F(KeyboardPictureTest, CapsSitExactlyOnTheKeyRectangles) {
    for (const LayoutKey& k : spec_.keys) {
        const int right = k.left + k.width - 1, bottom = k.top + k.height - 1;
        const int mid_x = k.left + k.width / 2, mid_y = k.top + k.height / 2;
        const struct {
            const char* side;
            std::uint32_t inside, outside, farther;
        } edges[] = {
            {"left", At(k.left, mid_y), At(k.left - 1, mid_y), At(k.left - 2, mid_y)},
            {"right", At(right, mid_y), At(right + 1, mid_y), At(right + 2, mid_y)},
            {"top", At(mid_x, k.top), At(mid_x, k.top - 1), At(mid_x, k.top - 2)},
            {"bottom", At(mid_x, bottom), At(mid_x, bottom + 1), At(mid_x, bottom + 2)},
        };
        for (const auto& e : edges) {
            // A sharp step at the boundary plus a flat gap beyond it shows the edge falls on the
            // rectangle's own first or last pixel, not one further out.
            EXPECT_GT(Distance(e.inside, e.outside), 24) << k.name << " " << e.side;
            EXPECT_LT(Distance(e.outside, e.farther), 8) << k.name << " " << e.side << ": the gap is plain";
        }
    }
}

TEST_F(KeyboardPictureTest, NamedAndIconKeysCarryALegend) {
    EXPECT_GT(BrightPixels(spec_.keys[0]), 10) << "name";
    // A key with neither a name nor an icon must have no bright pixel at all in its face.
    EXPECT_EQ(BrightPixels(spec_.keys[1]), 0) << "no name, no icon";
    EXPECT_GT(BrightPixels(spec_.keys[2]), 10) << "icon";
    EXPECT_GT(BrightPixels(spec_.keys[3]), 30) << "long name";
}

}  // namespace
}  // namespace tastrel::skingen
