#pragma once
// Fills a keyboard view from a layout file of the product, as the main window does: the keyboard
// picture (copied from the built program's skins into the test's skin folder, with the key icons),
// its size, and every key with its name, description, code, rectangle and icon.

#include <string>

#include "quorviui/keyboard/keyboard_ctrl.h"

namespace quorvi::testing {

// `program_folder` is the built program folder holding layouts/ and skins/theme1/. Returns the
// number of keys added; 0 when the layout file does not load.
int LoadProductKeyboard(KeyboardCtrl& view, const std::string& program_folder, const std::string& layout_name,
                        const std::string& skin_folder);

}  // namespace quorvi::testing
