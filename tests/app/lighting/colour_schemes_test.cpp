// The music picture's colours: the integer HSV conversion, every scheme checked against its formula at
// chosen elements, and the composition of bars, background and meter row.

#include "app/lighting/colour_schemes.h"
#include "app/lighting/hsv_colour.h"
#include "app/lighting/picture_composer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tastrel {
namespace {

using quorvi::ColorRef;

// Colours read 0xBBGGRR, with red in the low byte. Worked example: hue 90, value 200 gives green
// 200 and red 200·(120−90)/60 = 100, which is 0x00C864. Hue −60 wraps to 300 and hue 420 to 60.
TEST(HsvToColour, IntegerStepsOfEverySector) {
    struct Case {
        int hue, saturation, value;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 255, 255, 0x0000FF},    {30, 255, 255, 0x007FFF},   {90, 255, 200, 0x00C864},
        {120, 255, 255, 0x00FF00},  {200, 255, 100, 0x644200},  {240, 128, 255, 0xFF7F7F},
        {359, 255, 255, 0x0500FF},  {10, 0, 77, 0x4D4D4D},      // no saturation: grey
        {-60, 255, 255, 0xFF00FF},  {420, 255, 255, 0x00FFFF},  // hues wrap both ways
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HsvToColour(c.hue, c.saturation, c.value).value, c.expected)
            << "hue " << c.hue << " saturation " << c.saturation << " value " << c.value;
    }
}

// Every Fill writes into the same table, so a reference returned earlier shows only the latest
// Fill's colours.
class ColourSchemesTest : public ::testing::Test {
protected:
    const ColourTable& Fill(int scheme, int brightness, float phase) {
        schemes.Fill(*table, scheme, brightness, phase);
        return *table;
    }

    ColourSchemes schemes;
    std::unique_ptr<ColourTable> table = std::make_unique<ColourTable>();
};

// The wave formula written out as it reads, in double precision.
ColorRef WaveReference(int column, float phase, int factor) {
    // Phase is subtracted before truncation, so t can be negative, and t % 360 then stays
    // negative. Each channel is (sin + 1)·127 truncated, then scaled by factor/256. Example:
    // column 0 at phase 0 gives red 127·255/256 = 126.
    const int t = static_cast<int>(column * 1.4117647 - phase);
    const double angle = (t % 360) / 360.0 * 2 * 3.14;
    const auto channel = [&](double offset) { return static_cast<int>((std::sin(angle + offset) + 1) * 127) * factor / 256; };
    return ColorRef::FromRgb(channel(0), channel(-2.0933335), channel(2.0933335));
}

// atan2 gives the element's angle around row centre_row, column 128. That angle is scaled and
// shifted into the whole number h1, h1 % 360 folds 360 to 0, and the phase is added in double
// before truncating. Hues past 359 rely on HsvToColour wrapping.
ColorRef AngleReference(int row, int column, int centre_row, float phase, int factor) {
    const double angle = std::atan2(row - centre_row, column - 128);
    const int h1 = static_cast<int>(angle * 57.295827908797776 + 180.0);
    return HsvToColour(static_cast<int>(h1 % 360 + static_cast<double>(phase)), 255, factor);
}

// Both opposite corners are checked, so each of these schemes must be uniform. The factor is
// brightness·255/100 after holding brightness to 0..100. So 400 acts as 100 and gives 255·255/256
// = 254 (0xFE), while 50 gives factor 127 and 255·127/256 = 126 (0x7E). Unknown scheme numbers
// give black.
TEST_F(ColourSchemesTest, PlainColoursAreScaledByBrightness) {
    struct Case {
        int scheme, brightness;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 100, 0x000000},
        {1, 100, 0xFEFEFE},  // 255 × 255 / 256
        {2, 50, 0x00007E},   // factor 127
        {3, 100, 0x003FFE},
        {8, 100, 0xFE003F},
        {5, 0, 0x000000},
        {5, -20, 0x000000},   // held to 0..100
        {5, 400, 0x00FE00},
        {21, 100, 0x000000},  // no such scheme
        {-1, 100, 0x000000},
    };
    for (const Case& c : cases) {
        const ColourTable& t = Fill(c.scheme, c.brightness, 0.0f);
        EXPECT_EQ(t.At(0, 0).value, c.expected) << "scheme " << c.scheme << " brightness " << c.brightness;
        EXPECT_EQ(t.At(63, 255).value, c.expected) << "scheme " << c.scheme << " brightness " << c.brightness;
    }
}

// Rows 1..63 step by row, with the first colour at row 63. Row 0 is the meter and steps by
// distance from the middle columns 127/128. Example: scheme 9 at row 21 gives 3 − 3·21/63 = 2
// exactly, which checks that the step boundary is not rounded down.
TEST_F(ColourSchemesTest, GradientsStepFromBottomToTopAndFromMiddleToEnds) {
    struct Case {
        int scheme, row, column;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {13, 63, 40, 0x0000FE},   // first colour at the bottom
        {13, 1, 40, 0xFE00FE},    // last at the top
        {13, 32, 40, 0x00FE00},   // ⌊6 − 6·32/63⌋ = 2
        {9, 21, 0, 0x0000FE},     // ⌊3 − 3·21/63⌋ = 2 exactly, on the step boundary
        {9, 42, 0, 0x00FEFE},
        {13, 0, 0, 0xFE00FE},     // meter: last colour at both ends ...
        {13, 0, 255, 0xFE00FE},
        {13, 0, 127, 0x0000FE},   // ... first colour in the middle
        {13, 0, 128, 0x0000FE},
        {13, 0, 64, 0xFEFE00},    // min(5, 6 − 3) = 3
        {13, 0, 200, 0xFEFE00},   // ⌊72 · 6 / 128⌋ = 3
        {14, 63, 0, 0xFE00FE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.scheme, 100, 0.0f).At(c.row, c.column).value, c.expected)
            << "scheme " << c.scheme << " row " << c.row << " column " << c.column;
    }
}

// The factor is integer brightness·255/100: 204 at 80, 76 at 30. Phase 355 makes t negative for
// small columns. The second Fill overwrites `wave`, which is not read afterwards.
TEST_F(ColourSchemesTest, WaveSchemesFollowTheirFormula) {
    struct Case {
        int brightness;
        float phase;
    };
    for (const Case c : {Case{100, 0.0f}, Case{80, 35.0f}, Case{30, 355.0f}}) {
        const int factor = c.brightness * 255 / 100;
        const ColourTable& wave = Fill(15, c.brightness, c.phase);
        for (int column : {0, 1, 100, 200, 255}) {
            EXPECT_EQ(wave.At(10, column), WaveReference(column, c.phase, factor)) << "column " << column;
            EXPECT_EQ(wave.At(63, column), wave.At(0, column)) << "all rows alike";
        }
        const ColourTable& single = Fill(20, c.brightness, c.phase);
        EXPECT_EQ(single.At(0, 0), WaveReference(1, c.phase, factor));
        EXPECT_EQ(single.At(40, 200), WaveReference(1, c.phase, factor));
    }
}

// Brightness 60 gives value 153. Example: column 0 at phase 357.5 gives 613.5, truncated to 613,
// and 613 % 360 = 253.
TEST_F(ColourSchemesTest, HueSchemesFollowTheirFormula) {
    for (const float phase : {0.0f, 5.0f, 180.0f, 357.5f}) {
        const ColourTable& by_column = Fill(16, 60, phase);
        for (int column : {0, 17, 200, 255}) {
            const int hue = static_cast<int>(256 - column + static_cast<double>(phase)) % 360;
            EXPECT_EQ(by_column.At(33, column), HsvToColour(hue, 255, 153)) << "phase " << phase << " column " << column;
        }
        EXPECT_EQ(Fill(19, 100, phase).At(12, 34), HsvToColour(static_cast<int>(phase), 255, 255)) << "phase " << phase;
    }
}

// The angle schemes look hues up by whole degrees; every element must match the formula.
TEST_F(ColourSchemesTest, AngleSchemesMatchTheFormulaAtEveryElement) {
    struct Case {
        int scheme, centre_row, brightness;
        float phase;
    };
    // Scheme 18 centres on row 64, below the last row, so every element sits on one side of its
    // centre. Counting mismatches reports one number instead of one failure per element.
    for (const Case c : {Case{17, 32, 100, 0.0f}, Case{17, 32, 45, 125.0f}, Case{18, 64, 100, 359.5f}}) {
        const int factor = c.brightness * 255 / 100;
        const ColourTable& t = Fill(c.scheme, c.brightness, c.phase);
        int mismatches = 0;
        for (int row = 0; row < kPictureRows; ++row) {
            for (int column = 0; column < kPictureColumns; ++column) {
                if (t.At(row, column) != AngleReference(row, column, c.centre_row, c.phase, factor)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << "scheme " << c.scheme << " phase " << c.phase;
    }
}

// Bars and background are each filled with one distinct colour, so every output element shows
// which source it came from. The zeroed levels mean silence.
class ComposePictureTest : public ::testing::Test {
protected:
    ComposePictureTest() {
        bars->Fill(kBar);
        background->Fill(kBackground);
    }

    const ColourTable& Compose() {
        ComposePicture(*bars, *background, levels, *out);
        return *out;
    }

    static constexpr ColorRef kBar{0x0000FF};
    static constexpr ColorRef kBackground{0x202020};
    std::unique_ptr<ColourTable> bars = std::make_unique<ColourTable>();
    std::unique_ptr<ColourTable> background = std::make_unique<ColourTable>();
    std::unique_ptr<ColourTable> out = std::make_unique<ColourTable>();
    std::array<float, kPictureColumns> levels{};
};

// A row lights only when the level is strictly above its height of (64 − row)/64. Row 16's height
// is 48/64 = 0.75, and adding 1e-6 is enough to change a float of 0.75. Row 0 belongs to the
// meter, so a full level tops out at row 1.
TEST_F(ComposePictureTest, ALevelLightsOnlyTheRowsItExceeds) {
    levels[10] = (64.0f - 16.0f) / 64.0f;  // exactly the height of row 16
    levels[11] = levels[10] + 1e-6f;
    levels[12] = 1.0f;
    const ColourTable& picture = Compose();

    EXPECT_EQ(picture.At(16, 10), kBackground) << "a level equal to the row's height does not light it";
    EXPECT_EQ(picture.At(17, 10), kBar);
    EXPECT_EQ(picture.At(16, 11), kBar);
    EXPECT_EQ(picture.At(15, 11), kBackground);
    EXPECT_EQ(picture.At(1, 12), kBar) << "a full level reaches the top bar row";
    EXPECT_EQ(picture.At(63, 13), kBackground) << "silence shows the background";
}

// A level of 0.3 must light exactly the 64 columns 96..159, centred on the middle pair 127/128.
TEST_F(ComposePictureTest, MeterRowFollowsTheFifthColumnFromTheMiddle) {
    levels[kMeterLevelColumn] = 0.3f;  // lit while d / 128 < 0.25: 32 columns each side of the middle
    const ColourTable& picture = Compose();
    for (int column = 0; column < kPictureColumns; ++column) {
        const bool lit = column >= 96 && column <= 159;
        EXPECT_EQ(picture.At(0, column), lit ? kBar : kBackground) << "column " << column;
    }

    levels[kMeterLevelColumn] = 0.05f;
    const ColourTable& quiet = Compose();
    EXPECT_EQ(quiet.At(0, 127), kBackground) << "a level of 0.05 or less leaves the meter dark";
    EXPECT_EQ(quiet.At(0, 128), kBackground);
}

}  // namespace
}  // namespace tastrel
