#pragma once
// Puts one frame of the music picture together from its two scheme fills and the displayed levels.

#include "app/lighting/colour_table.h"

#include <span>

namespace tastrel {

// The meter row is driven by this one level; it sits in the bass, where most music has its beat.
inline constexpr int kMeterLevelColumn = 5;

// Row r (1..63) of column j shows the bar colour when levels[j] > (64 − r) / 64, the background
// otherwise: a level of exactly a row's height does not light it. The meter row shows the bar colour
// where levels[5] − 0.05 > d / 128, d being the distance from the middle (127 − j left, j − 128 right).
void ComposePicture(const ColourTable& bars, const ColourTable& background,
                    std::span<const float, kPictureColumns> levels, ColourTable& out);

}  // namespace tastrel
