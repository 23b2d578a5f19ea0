#pragma once
// Integer hue/saturation/value to a 0x00BBGGRR colour, as the music picture's hue schemes draw it. The
// keyboard shows these colours side by side with the on-screen picture, so both must use the same
// integer steps rather than a floating-point conversion.

#include "quorviui/base/colour.h"

namespace tastrel {

// `hue` in degrees, taken modulo 360 (negative hues wrap); `saturation` and `value` 0..255.
quorvi::ColorRef HsvToColour(int hue, int saturation, int value);

}  // namespace tastrel
