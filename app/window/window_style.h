#pragma once
// Looks shared by the program's windows.

#include "quorviui/os/messages.h"

namespace tastrel {

// Popup, visible, clipping siblings and children, with a minimise box: every window of the program.
inline constexpr quorvi::DWORD kDialogStyle = 0x96020000;
// Text alignment codes of the captioned controls.
inline constexpr quorvi::UINT kAlignLeft = 0;
inline constexpr quorvi::UINT kAlignCentre = 1;
// The four-state skin of text buttons.
inline constexpr const char* kApplyButtonSkin = "btn_apply.png";

}  // namespace tastrel
