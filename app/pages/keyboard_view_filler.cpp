/*
 * Fills a keyboard view from a layout. The picture size and every key rectangle are scaled by the
 * same factor and rounded to whole pixels, so keys stay aligned with the picture at any scale.
 */
#include "app/pages/keyboard_view_filler.h"

#include <cmath>

#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {
namespace {

// Rounds to the nearest pixel instead of truncating. For example, 101 at scale 0.5 is 50.5, which
// lround makes 51.
int Scaled(int value, double scale) { return int(std::lround(value * scale)); }

}  // namespace

void FillKeyboardView(quorvi::KeyboardCtrl& view, const LayoutState& layout, double scale) {
    // Cleared before the picture check, so a layout without a picture leaves no keys or picture of
    // the model shown before.
    view.ClearItem();
    if (!layout.picture.present) return;
    view.SetKeyboardImage("keyboard/" + layout.picture.image);
    view.SetWidthAndHeight(Scaled(layout.picture.width, scale), Scaled(layout.picture.height, scale));
    for (const KeyItem& key : layout.keys) {
        const quorvi::CRect rect(Scaled(key.rect.left, scale), Scaled(key.rect.top, scale), Scaled(key.rect.right, scale),
                                 Scaled(key.rect.bottom, scale));
        view.AddKeyItem(key.name, key.desc, static_cast<std::uint32_t>(key.code), rect, key.icon);
    }
}

}  // namespace tastrel
