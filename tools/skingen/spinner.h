#pragma once
// The busy animation: a bright arc with a fading tail turning once around a faint track.

#include <cstdint>
#include <vector>

#include "tools/skingen/gif_writer.h"
#include "tools/skingen/theme.h"

namespace tastrel::skingen {

inline constexpr int kSpinnerSize = 100;
inline constexpr int kSpinnerFrames = 12;

// The frames as a palette animation. Edges are blended onto `background` (the colour of the window
// that shows it) and fully clear pixels use the transparent index 0.
GifAnimation MakeSpinner(Rgb background);

}  // namespace tastrel::skingen
