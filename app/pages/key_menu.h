#pragma once
// The menu a right click on a key of the key-assignment page opens: restore the key's default, disable
// it, or give it each kind of assignment, the kind it has now marked. A chosen entry comes back to the
// main window as message 1825 with the command in lparam.

#include <optional>

#include "app/window/text_source.h"
#include "quorviui/base/geometry.h"

namespace quorvi {
class MenuWnd;
class MWindow;
}  // namespace quorvi

namespace tastrel {

enum KeyMenuCommand : int {
    kKeyCommandRestoreDefault = 606,
    kKeyCommandDisable = 607,
    kKeyCommandMacro = 608,
    kKeyCommandFunction = 609,
    kKeyCommandKeyCombination = 610,
    kKeyCommandMouseButton = 611,
    kKeyCommandLaunchProgram = 612,
    kKeyCommandOpenWebPage = 613,
    kKeyCommandPasteText = 614,
    kKeyCommandSwitchProfile = 615,
};

// The assignment type the custom-key dialog opens with for a command; none for the commands that need
// no dialog.
std::optional<int> DialogModeOf(int command);

// Opens the menu at a screen point for a key whose assignment has `current_type` (0: its default). It
// closes and deletes itself after a choice or when another window becomes active; null when no menu
// could be shown.
quorvi::MenuWnd* OpenKeyMenu(quorvi::MWindow& owner, quorvi::CPoint screen_point, int current_type, const TextSource& texts);

}  // namespace tastrel
