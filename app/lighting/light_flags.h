#pragma once
// The control bits of a light mode (the layout's `attribute`, stored as config_func): which groups of
// controls the lighting page shows for the mode, and which modes hand the lights over to the program.

namespace tastrel {

inline constexpr int LF_BRIGHTNESS = 0x0001;
inline constexpr int LF_SPEED = 0x0002;
inline constexpr int LF_DIRECTION_LR = 0x0004;
inline constexpr int LF_DIRECTION_UD = 0x0008;
inline constexpr int LF_CUSTOM_COLOR = 0x0010;
inline constexpr int LF_COLOR = 0x0020;
inline constexpr int LF_PALETTE_A = 0x0040;
inline constexpr int LF_PALETTE_B = 0x0080;
inline constexpr int LF_USER_LIGHT = 0x0100;
inline constexpr int LF_MUSIC = 0x0200;
inline constexpr int LF_SCREEN = 0x0400;
inline constexpr int LF_AREAS = 0x0800;
inline constexpr int LF_PALETTE_C = 0x1000;

}  // namespace tastrel
