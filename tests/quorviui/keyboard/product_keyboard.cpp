/*
 * Reads a product layout file and copies the keyboard picture and each distinct key icon from the
 * built program's skins/theme1/ folder into the test's skin folder. It then resets the view and
 * adds every key from the layout. The picture is handed to the view under the same relative name
 * ("keyboard/" plus the layout's image) that was used for the copy.
 */
#include "tests/quorviui/keyboard/product_keyboard.h"

#include <filesystem>
#include <set>

#include "app/core/keyboard_layout.h"

namespace quorvi::testing {
namespace {

// The error_code overloads swallow every failure, a missing source file included, so an absent
// icon does not stop the load. An existing target is overwritten, and the parent folders of name
// (which may hold a subfolder such as keyboard/) are created first.
void CopySkinFile(const std::string& from_skins, const std::string& to_skins, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(to_skins) / name;
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
    fs::copy_file(fs::path(from_skins) / name, target, fs::copy_options::overwrite_existing, ignored);
}

}  // namespace

int LoadProductKeyboard(KeyboardCtrl& view, const std::string& program_folder, const std::string& layout_name,
                        const std::string& skin_folder) {
    tastrel::LayoutState layout;
    // An unreadable layout returns 0 before any file is copied or the view is touched.
    if (!tastrel::ReadLayoutFile(tastrel::LayoutFilePath(program_folder, layout_name), layout)) return 0;
    const std::string built_skins = program_folder + "/skins/theme1/";
    const std::string picture = "keyboard/" + layout.picture.image;
    CopySkinFile(built_skins, skin_folder, picture);
    // When several keys share an icon it is copied once: insert().second is false for a repeat.
    std::set<std::string> icons;
    for (const auto& key : layout.keys)
        if (!key.icon.empty() && icons.insert(key.icon).second) CopySkinFile(built_skins, skin_folder, key.icon);

    view.SetRect(layout.picture.ViewRect());
    view.SetKeyboardImage(picture);
    view.SetWidthAndHeight(layout.picture.width, layout.picture.height);
    // Earlier items are cleared so that loading twice into one view does not stack keys.
    view.ClearItem();
    for (const auto& key : layout.keys)
        view.AddKeyItem(key.name, key.desc, std::uint32_t(key.code), key.rect, key.icon);
    // The count is asked of the view rather than taken from layout.keys.
    return view.GetKeyCount();
}

}  // namespace quorvi::testing
