#pragma once
// Colours in the hue, saturation and lightness model in the palette's own integer units: hue 0-360
// degrees, saturation and lightness 0-200. The arithmetic is single-precision throughout, so a
// colour converted here gives the same units, and the same colour back, on every machine.

#include "quorviui/base/colour.h"

namespace quorvi {

struct Hsl {
    int hue = 0;         // 0-360
    int saturation = 0;  // 0-200, 200 = fully saturated
    int lightness = 0;   // 0-200, 200 = white
    friend constexpr bool operator==(const Hsl&, const Hsl&) = default;
};

inline constexpr int kHslHueRange = 360;
inline constexpr int kHslUnitRange = 200;

Hsl RgbToHsl(ColorRef colour);
ColorRef HslToRgb(Hsl hsl);

}  // namespace quorvi
