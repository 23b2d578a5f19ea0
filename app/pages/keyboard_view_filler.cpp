#include "app/pages/keyboard_view_filler.h"

#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {

void FillKeyboardView(quorvi::KeyboardCtrl& view, const LayoutState& layout) {
    view.ClearItem();
    if (!layout.picture.present) return;
    view.SetKeyboardImage("keyboard/" + layout.picture.image);
    view.SetWidthAndHeight(layout.picture.width, layout.picture.height);
    for (const KeyItem& key : layout.keys) {
        view.AddKeyItem(key.name, key.desc, static_cast<std::uint32_t>(key.code), key.rect, key.icon);
    }
}

}  // namespace tastrel
