#pragma once
// The colours controls draw with where no skin image is given (a switch, a slider, a scroll bar,
// a progress bar without images), chosen to sit with the generated skins: dark fields, a teal accent.

#include "quorviui/base/colour.h"

namespace quorvi::plain_look {

inline constexpr Argb kAccent{0xFF33B5C0};
inline constexpr Argb kAccentDim{0xFF2A9BA5};
inline constexpr Argb kTrack{0xFF2C333B};
inline constexpr Argb kTrackHover{0xFF38414B};
inline constexpr Argb kOutline{0xFF6A727C};
inline constexpr Argb kOutlineHover{0xFF9AA4AE};
inline constexpr Argb kField{0xFF0D1117};
inline constexpr Argb kKnob{0xFFF0F2F4};
inline constexpr Argb kFocusRing{0x9933B5C0};
inline constexpr Argb kMutedText{0xFF8A939C};
inline constexpr Argb kPresent{0xFF3DD68C};
inline constexpr Argb kWaiting{0xFFF2B84B};

}  // namespace quorvi::plain_look
