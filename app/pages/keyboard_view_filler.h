#pragma once
// Every page with a keyboard view shows the model in use the same way: the layout's picture at its size
// and one key per layout key, with its code, name, description, icon and rectangle.

#include "app/core/keyboard_layout.h"

namespace quorvi {
class KeyboardCtrl;
}

namespace tastrel {

// Replaces the view's keys and picture with those of `layout`. A layout without a keyboard picture
// leaves the view empty. A page with less room shows the picture and its keys at `scale` (below 1).
void FillKeyboardView(quorvi::KeyboardCtrl& view, const LayoutState& layout, double scale = 1.0);

}  // namespace tastrel
