#include "app/lighting/hsv_colour.h"

#include <cstdint>

namespace tastrel {
namespace {

// 60 degrees × 256 steps of saturation: the fixed-point unit of the ramps below.
constexpr int kRampUnit = 15360;

quorvi::ColorRef Rgb(int red, int green, int blue) {
    return quorvi::ColorRef::FromRgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                     static_cast<std::uint8_t>(blue));
}

}  // namespace

quorvi::ColorRef HsvToColour(int hue, int saturation, int value) {
    hue %= 360;
    if (hue < 0) hue += 360;
    if (saturation == 0) return Rgb(value, value, value);

    const int sector = hue / 60;
    const int low = (256 - saturation) * value / 256;
    // Odd sectors ramp down from `value`, even ones ramp up towards it.
    const int falling = value * ((60 * sector - hue) * saturation + kRampUnit) / kRampUnit;
    const int rising = value * ((hue - 60 * sector - 60) * saturation + kRampUnit) / kRampUnit;
    switch (sector) {
    case 0: return Rgb(value, rising, low);
    case 1: return Rgb(falling, value, low);
    case 2: return Rgb(low, value, rising);
    case 3: return Rgb(low, falling, value);
    case 4: return Rgb(rising, low, value);
    default: return Rgb(value, low, falling);
    }
}

}  // namespace tastrel
