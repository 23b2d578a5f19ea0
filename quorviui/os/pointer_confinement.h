#pragma once
// Keeping the pointer inside a window while something is dragged in it.

#include "quorviui/os/messages.h"

namespace quorvi {

// Confines the pointer to `client` (client coordinates of the window); false when the window system
// cannot confine it.
bool ConfinePointer(HWND hwnd, CRect client);
// Lets the pointer go anywhere again.
void ReleasePointer(HWND hwnd);

}  // namespace quorvi
