#pragma once
// The keyboard picture the keyboard views lay their key rectangles over: a keyboard body with one
// cap on each key rectangle of the layout, labelled with the key's name.

#include "tools/skingen/canvas.h"
#include "tools/skingen/keyboard_layout.h"

namespace tastrel::skingen {

Canvas PaintKeyboardPicture(const KeyboardPictureSpec& picture);

}  // namespace tastrel::skingen
