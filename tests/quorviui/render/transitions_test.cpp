#include <gtest/gtest.h>

#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

struct TransitionCase {
    int start, end, rows;
    std::vector<int> expected;  // alpha of each row
};

class TransitionAlphaTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionAlphaTest, RowAlphasFollowThePercentages) {
    const auto& c = GetParam();
    std::vector<int> alphas;
    for (int i = 0; i < c.rows; ++i) alphas.push_back(MRender::TransitionAlpha(c.start, c.end, i, c.rows));
    EXPECT_EQ(alphas, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionAlphaTest,
    ::testing::Values(
        // The areas' default 80/80 blends every row at 51 (trunc(255 - 204) and trunc(20 * 2.55)).
        TransitionCase{80, 80, 4, {51, 51, 51, 51}},
        // Opaque to invisible over 5 rows: step (255 - 0) / 5 = 51 downwards.
        TransitionCase{0, 100, 5, {255, 204, 153, 102, 51}},
        // The other way round starts from the low end and climbs.
        TransitionCase{100, 0, 5, {0, 51, 102, 153, 204}},
        // Percentages that are not whole multiples: trunc(255 - 25.5) = 229, trunc(50 * 2.55) = 127.
        TransitionCase{10, 50, 2, {229, 178}},
        // Out-of-range percentages are held to 0 .. 100 rather than wrapping the alpha.
        TransitionCase{-20, 150, 1, {255}}));

TEST(TransitionBlend, VerticalBlendsEachRowAndReturnsTheLastAlpha) {
    Surface dst(CSize(2, 3));
    Surface src(CSize(2, 3));
    {
        DrawContext d(dst);
        d.FillRectReplace(CRect(0, 0, 2, 3), Argb(0xFF000000));
        DrawContext s(src);
        s.FillRectReplace(CRect(0, 0, 2, 3), Argb(0xFFFFFFFF));
    }
    DrawContext dc(dst);
    const int last = MRender::DrawVerticalTransition(dc, src, CRect(0, 0, 2, 3), CRect(0, 0, 2, 3), 0, 100);
    EXPECT_EQ(last, 85);  // 255 - 2 * 85
    EXPECT_EQ(dst.GetPixel(0, 0).R(), 255);
    EXPECT_EQ(dst.GetPixel(1, 1).R(), 170);
    EXPECT_EQ(dst.GetPixel(0, 2).R(), 85);
}

TEST(TransitionBlend, HorizontalBlendsColumnByColumn) {
    Surface dst(CSize(3, 1));
    Surface src(CSize(3, 1));
    {
        DrawContext s(src);
        s.FillRectReplace(CRect(0, 0, 3, 1), Argb(0xFFFFFFFF));
        DrawContext d(dst);
        d.FillRectReplace(CRect(0, 0, 3, 1), Argb(0xFF000000));
    }
    DrawContext dc(dst);
    MRender::DrawHorizontalTransition(dc, src, CRect(0, 0, 3, 1), CRect(0, 0, 3, 1), 100, 0);
    EXPECT_EQ(dst.GetPixel(0, 0).R(), 0);
    EXPECT_EQ(dst.GetPixel(1, 0).R(), 85);
    EXPECT_EQ(dst.GetPixel(2, 0).R(), 170);
}

}  // namespace
}  // namespace quorvi
