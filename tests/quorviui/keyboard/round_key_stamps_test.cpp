#include <gtest/gtest.h>

#include <cstdlib>

#include "quorviui/keyboard/round_key_stamps.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {
namespace {

constexpr Argb kBackground{0xFF203040};

// The largest difference of any channel of any pixel.
int LargestDifference(const Surface& a, const Surface& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t p = a.RawPixel(x, y), q = b.RawPixel(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

TEST(RoundKeyStamps, StampsLookLikeFilledOutlinesAndStayInsideTheTarget) {
    struct Case {
        CRect rect;
        Argb colour;
    };
    const Case cases[] = {
        {{10, 10, 52, 52}, Argb(0xFFFF8000)},   // a one-unit key
        {{4, 60, 94, 102}, Argb(0xFF00C0FF)},   // a wide key
        {{100, 4, 142, 92}, Argb(0x80FFFF00)},  // a tall key at half brightness
        {{130, 90, 172, 132}, Argb(0xFF40FF40)},  // partly outside the target
        {{-20, -20, 22, 22}, Argb(0xC00000FF)},   // partly before it
        {{60, 60, 66, 66}, Argb(0xFFFFFFFF)},     // smaller than its corners
    };
    RoundKeyStamps stamps(12);
    for (const Case& c : cases) {
        Surface stamped(CSize(150, 110)), filled(CSize(150, 110));
        for (Surface* s : {&stamped, &filled}) DrawContext(*s).FillRectReplace(CRect(0, 0, 150, 110), kBackground);
        stamps.Fill(stamped, c.rect, c.colour);
        DrawContext(filled).FillRoundRect(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height(), 12, c.colour);
        EXPECT_LE(LargestDifference(stamped, filled), 1) << c.rect.left << "," << c.rect.top;
    }
}

}  // namespace
}  // namespace quorvi
