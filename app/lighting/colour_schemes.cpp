#include "app/lighting/colour_schemes.h"

#include "app/lighting/hsv_colour.h"

#include <algorithm>
#include <cmath>

namespace tastrel {
namespace {

using quorvi::ColorRef;

constexpr int kFullSaturation = 255;
constexpr int kAngleCentreColumn = 128;
constexpr int kMeterHalf = 128;
constexpr int kBarRows = kPictureRows - 1;

// Degrees per radian as the hue schemes have always used it; a hue boundary moves if it changes.
constexpr double kDegreesPerRadian = 57.295827908797776;
// The wave scheme's column step and its rounded constants, kept as they are for the same reason.
constexpr double kWaveDegreesPerColumn = 1.4117647;
constexpr double kWavePi = 3.14;
constexpr double kWaveChannelOffset = 2.0933335;

constexpr std::array<std::uint32_t, 8> kPlainColours = {0xFFFFFF, 0x0000FF, 0x0040FF, 0x00FFFF,
                                                        0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0040};

struct ColourList {
    std::array<std::uint32_t, 6> colours;
    int count;
};

constexpr std::array<ColourList, 6> kGradientLists = {{
    {{0x00FF00, 0x00FFFF, 0x0000FF}, 3},
    {{0x00FF00, 0xFFFFFF, 0x0000FF}, 3},
    {{0xFF0000, 0xFFFF00, 0xFFFFFF}, 3},
    {{0x0000FF, 0xFFFFFF, 0xFF0000}, 3},
    {{0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF}, 6},
    {{0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF}, 6},
}};

// Brightness 0..100 as a colour factor 0..255 (exact: 100 gives 255, not 254.99…).
int BrightnessFactor(int brightness) {
    return std::clamp(brightness, 0, 100) * 255 / 100;
}

std::uint8_t ScaleByte(int byte, int factor) {
    return static_cast<std::uint8_t>(byte * factor / 256);
}

ColorRef Scaled(ColorRef colour, int factor) {
    return ColorRef::FromRgb(ScaleByte(colour.R(), factor), ScaleByte(colour.G(), factor),
                             ScaleByte(colour.B(), factor));
}

// The moving wave: three sines 120° apart over the hue angle of column `column`.
ColorRef WaveColour(int column, float phase, int factor) {
    const int t = static_cast<int>(column * kWaveDegreesPerColumn - phase);
    const int m = t % 360;
    const double angle = m / 360.0 * 2 * kWavePi;
    const auto channel = [&](double offset) {
        return ScaleByte(static_cast<int>((std::sin(angle + offset) + 1) * 127), factor);
    };
    return ColorRef::FromRgb(channel(0.0), channel(-kWaveChannelOffset), channel(kWaveChannelOffset));
}

// Copies row 0 into every other row, for the schemes that vary by column only.
void RepeatFirstRow(ColourTable& table) {
    for (int row = 1; row < kPictureRows; ++row) std::copy_n(table.Row(0), kPictureColumns, table.Row(row));
}

// Stepped gradient without blending: the bars go from the first colour at the bottom to the last at the
// top; the meter row from the first in the middle to the last at both ends. Integer arithmetic keeps the
// steps exact where a row or column falls on a step boundary.
void FillGradient(ColourTable& table, const ColourList& list, int factor) {
    const int n = list.count;
    std::array<ColorRef, 6> scaled{};
    for (int i = 0; i < n; ++i) scaled[i] = Scaled(ColorRef(list.colours[i]), factor);

    for (int row = 1; row < kPictureRows; ++row) {
        const int index = n - (n * row + kBarRows - 1) / kBarRows;  // ⌊n − n·row/63⌋
        std::fill_n(table.Row(row), kPictureColumns, scaled[index]);
    }
    ColorRef* meter = table.Row(0);
    for (int column = 0; column < kMeterHalf; ++column) {
        const int index = std::min(n - 1, n - (n * column + kMeterHalf - 1) / kMeterHalf);
        meter[column] = scaled[index];
    }
    for (int column = kMeterHalf; column < kPictureColumns; ++column) {
        meter[column] = scaled[(column - kMeterHalf) * n / kMeterHalf];
    }
}

}  // namespace

ColourSchemes::ColourSchemes() {
    const auto fill_angles = [](AngleTable& angles, int centre_row) {
        for (int row = 0; row < kPictureRows; ++row) {
            for (int column = 0; column < kPictureColumns; ++column) {
                const double angle = std::atan2(row - centre_row, column - kAngleCentreColumn);
                const int degrees = static_cast<int>(angle * kDegreesPerRadian + 180.0);
                angles[row * kPictureColumns + column] = static_cast<std::uint16_t>(degrees % 360);
            }
        }
    };
    fill_angles(angles_around_row32_, 32);
    fill_angles(angles_around_row64_, 64);
}

void ColourSchemes::Fill(ColourTable& table, int scheme, int brightness, float phase) const {
    const int factor = BrightnessFactor(brightness);
    if (scheme >= 1 && scheme <= 8) {
        table.Fill(Scaled(ColorRef(kPlainColours[scheme - 1]), factor));
    } else if (scheme >= 9 && scheme <= 14) {
        FillGradient(table, kGradientLists[scheme - 9], factor);
    } else if (scheme == 15) {
        for (int column = 0; column < kPictureColumns; ++column) table.At(0, column) = WaveColour(column, phase, factor);
        RepeatFirstRow(table);
    } else if (scheme == 16) {
        for (int column = 0; column < kPictureColumns; ++column) {
            const int hue = static_cast<int>(256 - column + static_cast<double>(phase)) % 360;
            table.At(0, column) = HsvToColour(hue, kFullSaturation, factor);
        }
        RepeatFirstRow(table);
    } else if (scheme == 17) {
        FillAngleHues(table, angles_around_row32_, factor, phase);
    } else if (scheme == 18) {
        FillAngleHues(table, angles_around_row64_, factor, phase);
    } else if (scheme == 19) {
        table.Fill(HsvToColour(static_cast<int>(phase), kFullSaturation, factor));
    } else if (scheme == 20) {
        table.Fill(WaveColour(1, phase, factor));
    } else {
        table.Fill(ColorRef(0));
    }
}

void ColourSchemes::FillAngleHues(ColourTable& table, const AngleTable& angles, int value, float phase) const {
    // The hue of an element depends only on its whole-degree angle, so one colour per degree serves
    // the whole table. The sum is exact in double, as the per-element formula would compute it.
    std::array<ColorRef, 360> by_angle;
    for (int degrees = 0; degrees < 360; ++degrees) {
        by_angle[degrees] = HsvToColour(static_cast<int>(degrees + static_cast<double>(phase)), kFullSaturation, value);
    }
    ColorRef* out = table.Row(0);
    for (std::size_t i = 0; i < angles.size(); ++i) out[i] = by_angle[angles[i]];
}

}  // namespace tastrel
