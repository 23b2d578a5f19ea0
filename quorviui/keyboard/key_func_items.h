#pragma once
// The fixed items of the key-function picker: the 18 media and browser functions drawn as icons in
// one row, then the 104 keys of a full-size keyboard laid out like the keyboard picture. Each item
// carries the value an assignment stores for it: a media code (232-249) or a HID keyboard usage.

#include <string>
#include <vector>

#include "quorviui/base/geometry.h"

namespace quorvi {

struct KeyFuncItem {
    std::string caption;  // drawn on a key; empty for a media function, which shows its icon
    int value = 0;
    CRect rect;        // relative to the picker's top-left corner
    std::string icon;  // skin file of a media function's icon
    std::string desc;  // what the item does, shown as its tip where the caption does not say it
    bool checked = false;
};

inline constexpr int kMediaItemCount = 18;
inline constexpr int kKeyItemCount = 104;
inline constexpr int kKeyFuncItemCount = kMediaItemCount + kKeyItemCount;

// The items in order: media functions first, then the keys row by row.
std::vector<KeyFuncItem> BuildKeyFuncItems();

}  // namespace quorvi
