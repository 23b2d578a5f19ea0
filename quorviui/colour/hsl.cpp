/*
 * Converts between 8-bit RGB and the palette's integer HSL units with the usual hue, saturation
 * and lightness formulas in float. RgbToHsl works in 0..1 fractions and scales by the ranges at
 * the end; HslToRgb divides back to fractions and builds each channel from the hue shifted by a
 * third.
 */
#include "quorviui/colour/hsl.h"

#include <algorithm>

namespace quorvi {
namespace {

// One channel of the colour from the hue position `t` of that channel.
float HueToChannel(float p, float q, float t) {
    // t arrives up to a third outside 0..1 (h plus or minus 1/3), so one wrap brings it back.
    // Example, pure red (h 0, q 1, p 0): red t 1/3 gives q = 255, green t 0 gives p, blue t -1/3
    // wraps to 2/3 and gives p.
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// Truncates rather than rounds: 0.5 gives 127.
std::uint8_t ToByte(float channel) { return std::uint8_t(int(channel * 255.0f)); }

}  // namespace

Hsl RgbToHsl(ColorRef colour) {
    const float r = colour.R() / 255.0f;
    const float g = colour.G() / 255.0f;
    const float b = colour.B() / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float l = (max + min) / 2.0f;
    float h = 0.0f;
    float s = 0.0f;
    // Greys (max equal to min) keep hue and saturation 0, so white becomes {0, 0, 200}.
    if (max != min) {
        const float delta = max - min;
        // Example, pure red: l is 0.5, not below it, so s = 1 / (2 - 1 - 0) = 1, which is 200
        // units.
        s = l < 0.5f ? delta / (max + min) : delta / (2.0f - max - min);
        const float dr = ((max - r) / 6.0f + delta / 2.0f) / delta;
        const float dg = ((max - g) / 6.0f + delta / 2.0f) / delta;
        const float db = ((max - b) / 6.0f + delta / 2.0f) / delta;
        // For pure red dg and db are both 0.5, so h is 0.
        if (r == max) h = db - dg;
        else if (g == max) h = 1.0f / 3.0f + dr - db;
        else h = 2.0f / 3.0f + dg - dr;
        if (h < 0.0f) h += 1.0f;
        if (h > 1.0f) h -= 1.0f;
    }
    // Each value is truncated toward zero, not rounded.
    return Hsl{int(h * float(kHslHueRange)), int(s * float(kHslUnitRange)), int(l * float(kHslUnitRange))};
}

ColorRef HslToRgb(Hsl hsl) {
    const float h = float(hsl.hue) / float(kHslHueRange);
    const float s = float(hsl.saturation) / float(kHslUnitRange);
    const float l = float(hsl.lightness) / float(kHslUnitRange);
    // With no saturation all three channels equal the lightness.
    if (s == 0.0f) {
        const std::uint8_t grey = ToByte(l);
        return ColorRef::FromRgb(grey, grey, grey);
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return ColorRef::FromRgb(ToByte(HueToChannel(p, q, h + 1.0f / 3.0f)), ToByte(HueToChannel(p, q, h)),
                             ToByte(HueToChannel(p, q, h - 1.0f / 3.0f)));
}

}  // namespace quorvi
