#pragma once
// The colour schemes of the music picture: numbered fills of a whole 64 × 256 colour table, from plain
// colours and stepped gradients to hue waves that turn with a phase. The bars use one scheme at full
// brightness and the background another at the user's brightness; both are refilled every frame.
//
// Scheme numbers are stored in the music layer (foremode, backmode), so their meaning is fixed:
//   0 black; 1..8 one colour; 9..14 stepped gradients of a colour list (first colour at the bottom, and in
//   the middle of the meter row); 15 a sine wave of hues moving along the columns; 16 a hue per column;
//   17 and 18 hues by the angle around (column 128, row 32 or 64); 19 one hue; 20 the wave of column 1.
// A number outside 0..20 fills black.

#include "app/lighting/colour_table.h"

#include <array>
#include <cstdint>

namespace tastrel {

class ColourSchemes {
public:
    // Works out the angle of every element around both centres once, so a frame only looks hues up.
    ColourSchemes();

    // `brightness` 0..100 (held to that range) scales the colours; `phase` in degrees turns the hues.
    void Fill(ColourTable& table, int scheme, int brightness, float phase) const;

private:
    using AngleTable = std::array<std::uint16_t, kPictureRows * kPictureColumns>;

    void FillAngleHues(ColourTable& table, const AngleTable& angles, int value, float phase) const;

    AngleTable angles_around_row32_;
    AngleTable angles_around_row64_;
};

}  // namespace tastrel
