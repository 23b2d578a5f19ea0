#pragma once
// Notification codes controls send to their owner with (control id, code, wparam, lparam).

#include "quorviui/os/messages.h"

namespace quorvi {

inline constexpr UINT QN_PRESSED = 1;
inline constexpr UINT QN_CLICKED = 2;
inline constexpr UINT QN_DBLCLK = 3;
inline constexpr UINT QN_RCLICK = 5;
inline constexpr UINT QN_CHECKKEY = 7;
inline constexpr UINT QN_POSCHANGED = 8;
inline constexpr UINT QN_PARTPRESSED = 9;
inline constexpr UINT QN_KEY = 14;
inline constexpr UINT QN_KEYBOARD_RBUTTON = 24;
inline constexpr UINT QN_TEXTCHANGED = 26;
inline constexpr UINT QN_COLORCHANGED = 27;
inline constexpr UINT QN_SPINCHANGED = 28;
inline constexpr UINT QN_EDITEND = 29;
inline constexpr UINT QN_EDITBEGIN = 30;
inline constexpr UINT QN_PARTCLICKED = 31;

}  // namespace quorvi
