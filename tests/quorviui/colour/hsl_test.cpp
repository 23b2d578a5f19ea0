#include <gtest/gtest.h>

#include "quorviui/colour/hsl.h"

namespace quorvi {
namespace {

struct HslCase {
    ColorRef rgb;
    Hsl hsl;
    ColorRef back;  // what the HSL units turn into again
};

// Computed in single precision by hand: truncation makes some colours come back a unit or two
// darker (ff8000 gives 7f green), and 1/3 in single precision puts pure green at hue 119.
TEST(HslTest, ConvertsInSinglePrecisionBothWays) {
    const HslCase cases[] = {
        {ColorRef(0x000000), {0, 0, 0}, ColorRef(0x000000)},
        {ColorRef(0xFFFFFF), {0, 0, 200}, ColorRef(0xFFFFFF)},
        {ColorRef::FromRgb(255, 0, 0), {0, 200, 100}, ColorRef::FromRgb(255, 0, 0)},
        {ColorRef::FromRgb(0, 255, 0), {119, 200, 100}, ColorRef::FromRgb(4, 255, 0)},
        {ColorRef::FromRgb(0, 0, 255), {240, 200, 100}, ColorRef::FromRgb(0, 0, 255)},
        {ColorRef::FromRgb(255, 128, 0), {30, 200, 100}, ColorRef::FromRgb(255, 127, 0)},
        {ColorRef::FromRgb(128, 128, 128), {0, 0, 100}, ColorRef::FromRgb(127, 127, 127)},
        {ColorRef::FromRgb(18, 52, 86), {210, 130, 40}, ColorRef::FromRgb(17, 51, 84)},
        {ColorRef::FromRgb(250, 10, 200), {312, 192, 101}, ColorRef::FromRgb(249, 7, 201)},
    };
    for (const HslCase& c : cases) {
        SCOPED_TRACE(c.rgb.value);
        const Hsl hsl = RgbToHsl(c.rgb);
        EXPECT_EQ(hsl.hue, c.hsl.hue);
        EXPECT_EQ(hsl.saturation, c.hsl.saturation);
        EXPECT_EQ(hsl.lightness, c.hsl.lightness);
        EXPECT_EQ(HslToRgb(hsl), c.back);
    }
}

TEST(HslTest, RoundTripsStayWithinTruncation) {
    // Every colour on a coarse grid of the cube comes back within a few units per channel.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                const ColorRef in = ColorRef::FromRgb(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
                const ColorRef out = HslToRgb(RgbToHsl(in));
                ASSERT_LE(std::abs(int(out.R()) - r), 6) << std::hex << in.value;
                ASSERT_LE(std::abs(int(out.G()) - g), 6) << std::hex << in.value;
                ASSERT_LE(std::abs(int(out.B()) - b), 6) << std::hex << in.value;
            }
}

}  // namespace
}  // namespace quorvi
