#pragma once
// Conversions between the code spaces a key travels through: virtual-key codes (what we capture and
// store), HID keyboard usages (what the keyboard and the virtual device speak), media codes 232..249
// (stored in the usage field for media and browser functions), consumer usages (what the virtual
// device sends for a media code) and mouse codes (button bits of the virtual mouse report).
// Every function here is pure and safe from any thread.

#include <cstdint>
#include <optional>

namespace tastrel {

// Our own virtual-key value for the non-US '#' key, which has no virtual-key code of its own.
inline constexpr int kVkNonUsHash = 666;

// Generic modifier virtual keys and their left-hand forms.
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;
inline constexpr int kVkLeftShift = 160;
inline constexpr int kVkLeftControl = 162;
inline constexpr int kVkLeftMenu = 164;

// Values from kFirstMediaCode up to kLastMediaCode in a usage field are media codes, not keyboard
// usages: callers compare against kFirstMediaCode to pick the keyboard or the consumer path.
inline constexpr int kFirstMediaCode = 232;
inline constexpr int kLastMediaCode = 249;

inline constexpr bool IsMediaCode(int usage) { return usage >= kFirstMediaCode && usage <= kLastMediaCode; }

// HID usage (0x04..0xE7) or media code for a virtual key; 0 for a key the table does not know.
// Generic modifiers (16, 17, 18) are not in the table: convert them with LeftHandModifier first.
int VirtualKeyToUsage(int virtual_key);

// HID consumer usage (page 12) for a media code; none outside 232..249.
std::optional<std::uint16_t> MediaCodeToConsumerUsage(int media_code);

// Bit index (0..4) in the virtual mouse report's button byte for a mouse code (1, 2, 3, 7, 8).
std::optional<int> MouseCodeToButtonBit(int mouse_code);

// The virtual keys of the mouse buttons, as a macro record names a button it presses.
inline constexpr int kVkLeftButton = 1;
inline constexpr int kVkRightButton = 2;
inline constexpr int kVkMiddleButton = 4;
inline constexpr int kVkBackButton = 5;
inline constexpr int kVkForwardButton = 6;

// The same bit for a mouse button's virtual key (1, 2, 4, 5, 6); none for every other key.
std::optional<int> MouseVirtualKeyToButtonBit(int virtual_key);

// 16, 17 and 18 become the left-hand Shift, Ctrl and Alt codes; every other value is returned as is.
int LeftHandModifier(int virtual_key);

// Keypad keys seen by the low-level capture arrive with the navigation virtual keys when Num Lock is
// off; the scan code tells them apart. A non-extended keypad scan code becomes the keypad digit or
// decimal key whatever the Num Lock state, and the extended Enter becomes keypad Enter (108).
// Everything else keeps its virtual key.
int NormalizeKeypadKey(int virtual_key, int scan_code, bool extended);

}  // namespace tastrel
