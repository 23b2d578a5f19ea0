/*
 * Builds the right-click menu of a key on the key-assignment page and maps its commands to the
 * assignment type the custom-key dialog opens with. Entries come from a fixed table in display
 * order, separators included, and the entry whose type equals the key's current type is marked. A
 * chosen entry reaches the owner window as kMsgKeyMenuCommand.
 */
#include "app/pages/key_menu.h"

#include "app/keys/assignment_types.h"
#include "app/window/window_messages.h"
#include "quorviui/popup/menu_wnd.h"

namespace tastrel {
namespace {

struct MenuEntry {
    int command;
    int text;
    int type;  // the assignment type the entry gives; marks the entry of the key's current type
};

constexpr int kSeparator = 0;
// Entries with command kSeparator become separators; their text and type are never read.
constexpr MenuEntry kEntries[] = {
    {kKeyCommandRestoreDefault, 850, kAssignmentDefault},
    {kKeyCommandDisable, 851, kAssignmentDisabled},
    {kSeparator, 0, -1},
    {kKeyCommandKeyCombination, 852, kAssignmentKey},
    {kKeyCommandMacro, 853, kAssignmentMacro},
    {kKeyCommandMouseButton, 854, kAssignmentMouseButton},
    {kKeyCommandFunction, 855, kAssignmentBuiltinFunction},
    {kSeparator, 0, -1},
    {kKeyCommandLaunchProgram, 856, kAssignmentLaunchProgram},
    {kKeyCommandOpenWebPage, 857, kAssignmentOpenWebPage},
    {kKeyCommandPasteText, 858, kAssignmentPasteText},
    {kKeyCommandSwitchProfile, 859, kAssignmentSwitchProfile},
};

// Restore-default and disable are absent, so DialogModeOf gives none for them and they act without
// the dialog.
constexpr std::pair<int, int> kDialogModes[] = {
    {kKeyCommandKeyCombination, kAssignmentKey},       {kKeyCommandMacro, kAssignmentMacro},
    {kKeyCommandMouseButton, kAssignmentMouseButton},  {kKeyCommandFunction, kAssignmentBuiltinFunction},
    {kKeyCommandLaunchProgram, kAssignmentLaunchProgram}, {kKeyCommandOpenWebPage, kAssignmentOpenWebPage},
    {kKeyCommandPasteText, kAssignmentPasteText},      {kKeyCommandSwitchProfile, kAssignmentSwitchProfile},
};

constexpr const char* kMenuBackground = "bk_menu.png";
constexpr int kMenuMargin = 8;
constexpr int kMenuWidth = 220;

}  // namespace

std::optional<int> DialogModeOf(int command) {
    for (const auto& [entry, mode] : kDialogModes) {
        if (entry == command) return mode;
    }
    return std::nullopt;
}

quorvi::MenuWnd* OpenKeyMenu(quorvi::MWindow& owner, quorvi::CPoint screen_point, int current_type, const TextSource& texts) {
    using namespace quorvi;
    // The menu deletes itself when it closes.
    auto* menu = new MenuWnd();
    if (!menu->Create(owner.GetSafeHwnd(), screen_point, kMsgKeyMenuCommand, kMenuBackground, kMenuMargin, kMenuWidth,
                      BACK_MODE_STRETCH)) {
        // A menu that could not be created is deleted here, since it never got the chance to
        // delete itself.
        delete menu;
        return nullptr;
    }
    for (const MenuEntry& entry : kEntries) {
        if (entry.command == kSeparator) {
            menu->AddSeparator();
        } else {
            // The command doubles as the item id and its data; the check flag marks the entry of
            // the key's current type.
            menu->AddMenu(texts(entry.text), UINT(entry.command), -1, entry.command, entry.type == current_type ? 1 : 0);
        }
    }
    // Null when ShowMenu fails.
    return menu->ShowMenu() ? menu : nullptr;
}

}  // namespace tastrel
