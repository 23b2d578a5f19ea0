#pragma once
// Translation of the window system's physical key numbers (SDL scancodes) into virtual-key codes.

#include "quorviui/os/messages.h"

namespace quorvi {

// The virtual key of an SDL scancode, or 0 for keys that have none. Left and right modifier keys map
// to the shared codes (VK_SHIFT, VK_CONTROL, VK_MENU) as key messages carry them.
UINT VirtualKeyFromScancode(int sdl_scancode);
// The reverse, used to synthesise input: the scancode that produces a virtual key, or 0.
int ScancodeFromVirtualKey(UINT vkey);

}  // namespace quorvi
