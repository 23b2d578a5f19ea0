#pragma once
// The colour wheel the lighting page picks free colours from: hue around the circle, saturation
// from white at the centre to the pure hue at the rim, full brightness throughout.

#include "tools/skingen/canvas.h"

namespace tastrel::skingen {

inline constexpr int kColourWheelSize = 140;
// The wheel reaches past the 65-pixel picking radius so every accepted point lands on colour.
inline constexpr double kColourWheelRadius = 69.0;

Canvas PaintColourWheel();  // img_circlepalette.png

}  // namespace tastrel::skingen
