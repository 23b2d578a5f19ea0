/*
 * Two-way translation between SDL scancodes and virtual-key codes. Contiguous ranges (letters,
 * digits, function keys, keypad digits) are computed by offset, and the other keys come from one
 * fixed table searched linearly in both directions. The table maps left and right modifiers and
 * both Enter keys to shared codes. The reverse lookup therefore returns the first matching entry,
 * with explicit checks for the side-specific modifier codes.
 */
#include "quorviui/os/keymap.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "quorviui/os/virtual_keys.h"

namespace quorvi {
namespace {

// Keys whose code is not a simple range. Letters, digits, function keys and the keypad digits are
// computed below.
constexpr std::pair<SDL_Scancode, UINT> kFixedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},     {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},       {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},      {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},          {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},      {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},       {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},            {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},          {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},        {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},      {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},          {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},  {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},   {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},  {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},        {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},  {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// The array index equals the keypad digit, so VK_NUMPAD0 + i gives the code in one direction and
// indexing by the offset gives the scancode in the other.
constexpr std::array<SDL_Scancode, 10> kKeypadDigits = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,
};

}  // namespace

UINT VirtualKeyFromScancode(int sdl_scancode) {
    const auto sc = SDL_Scancode(sdl_scancode);
    // Example: SDL_SCANCODE_C is two past A, giving 'C'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + UINT(sc - SDL_SCANCODE_A);
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + UINT(sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return '0';
    // Example: F5 is four past F1, giving VK_F1 + 4.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + UINT(sc - SDL_SCANCODE_F1);
    // SDL numbers F13..F24 apart from F1..F12, so they are offset from VK_F1 + 12; F13 gives VK_F1
    // + 12.
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return VK_F1 + 12 + UINT(sc - SDL_SCANCODE_F13);
    for (std::size_t i = 0; i < kKeypadDigits.size(); ++i)
        if (kKeypadDigits[i] == sc) return VK_NUMPAD0 + UINT(i);
    for (const auto& [scancode, vkey] : kFixedKeys)
        if (scancode == sc) return vkey;
    // A scancode in no range and not in the table, such as a media key, yields 0.
    return 0;
}

int ScancodeFromVirtualKey(UINT vkey) {
    if (vkey >= 'A' && vkey <= 'Z') return SDL_SCANCODE_A + int(vkey - 'A');
    if (vkey >= '1' && vkey <= '9') return SDL_SCANCODE_1 + int(vkey - '1');
    // SDL places 0 after 9 in the digit row, so it is handled apart from the 1..9 offset.
    if (vkey == '0') return SDL_SCANCODE_0;
    if (vkey >= VK_F1 && vkey < VK_F1 + 12) return SDL_SCANCODE_F1 + int(vkey - VK_F1);
    if (vkey >= VK_F1 + 12 && vkey < VK_F1 + 24) return SDL_SCANCODE_F13 + int(vkey - VK_F1 - 12);
    // Example: VK_NUMPAD0 + 1 indexes slot 1, giving SDL_SCANCODE_KP_1.
    if (vkey >= VK_NUMPAD0 && vkey < VK_NUMPAD0 + 10) return kKeypadDigits[vkey - VK_NUMPAD0];
    // Left-hand modifiers first: the table lists them before the right-hand ones.
    if (vkey == VK_LSHIFT) return SDL_SCANCODE_LSHIFT;
    if (vkey == VK_RSHIFT) return SDL_SCANCODE_RSHIFT;
    if (vkey == VK_LCONTROL) return SDL_SCANCODE_LCTRL;
    if (vkey == VK_RCONTROL) return SDL_SCANCODE_RCTRL;
    if (vkey == VK_LMENU) return SDL_SCANCODE_LALT;
    if (vkey == VK_RMENU) return SDL_SCANCODE_RALT;
    // Shared codes resolve to the first row that lists them: VK_SHIFT gives the left shift, and
    // VK_RETURN gives the main Return key, not the keypad Enter.
    for (const auto& [scancode, vk] : kFixedKeys)
        if (vk == vkey) return scancode;
    return 0;
}

}  // namespace quorvi
