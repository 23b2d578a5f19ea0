/*
 * Builds the picker's fixed items from two constant tables. The media functions are placed left to
 * right along the top. The keys are given in rows and quarter key units, and KeyRect turns those
 * into pixel rectangles. Media items carry an icon path and use their name as description, with no
 * caption. Keys carry their caption as both caption and description, and no icon.
 */
#include "quorviui/keyboard/key_func_items.h"

namespace quorvi {
namespace {

struct MediaEntry {
    const char* name;
    int code;
    const char* icon;
};

// Media and browser functions: 43 x 28 icons, 50 pixels apart, along the top.
constexpr int kIconWidth = 43;
constexpr int kIconHeight = 28;
// The 18th icon starts at 17 * 50 = 850, so the media row spans 893 pixels.
constexpr int kIconPitch = 50;
// The array is sized by kMediaItemCount, so an extra entry fails to compile. Names need not be
// unique (two entries are "Stop"); items are told apart by code.
constexpr MediaEntry kMedia[kMediaItemCount] = {
    {"My Computer", 249, "icon//icon_pc.png"},
    {"Calculator", 242, "icon//icon_cal.png"},
    {"Mail", 240, "icon//icon_email.png"},
    {"Media Player", 232, "icon//icon_multimedia.png"},
    {"Play/Pause", 238, "icon//icon_playpause.png"},
    {"Stop", 236, "icon//icon_stop.png"},
    {"Previous", 237, "icon//icon_pre.png"},
    {"Next", 239, "icon//icon_next.png"},
    {"Volume Down", 233, "icon//icon_vol_down.png"},
    {"Volume Up", 234, "icon//icon_vol_up.png"},
    {"Mute", 235, "icon//icon_vol_mute.png"},
    {"Home", 241, "icon//icon_home.png"},
    {"Refresh", 246, "icon//icon_web_refresh.png"},
    {"Stop", 245, "icon//icon_web_stop.png"},
    {"Back", 243, "icon//icon_web_backward.png"},
    {"Forward", 244, "icon//icon_web_foreward.png"},
    {"Favourites", 248, "icon//icon_favorites.png"},
    {"Search", 247, "icon//icon_web_search.png"},
};

// Keys are placed on a grid of quarter key units: a one-unit key is 36 pixels wide with 3 pixels to
// its neighbour, and 28 pixels high. The function row stands apart from the five main rows, as on
// the keyboard.
constexpr int kUnitPitch = 39;
constexpr int kKeyGap = 3;
constexpr int kKeyHeight = 28;
// These are the top edges of the six rows. Row 0 starts 10 pixels below the 28-pixel icons. Rows 1
// to 5 are 31 pixels apart (28 high plus a 3-pixel gap), while the function row sits 38 pixels
// above row 1.
constexpr int kRowTops[] = {38, 76, 107, 138, 169, 200};

struct KeyEntry {
    const char* caption;
    int usage;
    int row;
    int column;  // quarter units from the left edge
    int width;   // quarter units
    // rows is 2 for the numeric-pad keys that span two rows.
    int rows = 1;
};

// The table is sized by kKeyItemCount, so a list longer than that fails to compile.
constexpr KeyEntry kKeys[kKeyItemCount] = {
    // Function row.
    {"Esc", 41, 0, 0, 4}, {"F1", 58, 0, 8, 4}, {"F2", 59, 0, 12, 4}, {"F3", 60, 0, 16, 4}, {"F4", 61, 0, 20, 4},
    {"F5", 62, 0, 26, 4}, {"F6", 63, 0, 30, 4}, {"F7", 64, 0, 34, 4}, {"F8", 65, 0, 38, 4},
    {"F9", 66, 0, 44, 4}, {"F10", 67, 0, 48, 4}, {"F11", 68, 0, 52, 4}, {"F12", 69, 0, 56, 4},
    {"Print", 70, 0, 61, 4}, {"Scroll Lock", 71, 0, 65, 4}, {"Pause", 72, 0, 69, 4},
    // Number row.
    {"~", 53, 1, 0, 4}, {"1", 30, 1, 4, 4}, {"2", 31, 1, 8, 4}, {"3", 32, 1, 12, 4}, {"4", 33, 1, 16, 4},
    {"5", 34, 1, 20, 4}, {"6", 35, 1, 24, 4}, {"7", 36, 1, 28, 4}, {"8", 37, 1, 32, 4}, {"9", 38, 1, 36, 4},
    {"0", 39, 1, 40, 4}, {"-", 45, 1, 44, 4}, {"=", 46, 1, 48, 4}, {"Backspace", 42, 1, 52, 8},
    {"Insert", 73, 1, 61, 4}, {"Home", 74, 1, 65, 4}, {"PgUp", 75, 1, 69, 4},
    {"Num Lock", 83, 1, 74, 4}, {"/", 84, 1, 78, 4}, {"*", 85, 1, 82, 4}, {"-", 86, 1, 86, 4},
    // Upper letter row.
    {"Tab", 43, 2, 0, 6}, {"Q", 20, 2, 6, 4}, {"W", 26, 2, 10, 4}, {"E", 8, 2, 14, 4}, {"R", 21, 2, 18, 4},
    {"T", 23, 2, 22, 4}, {"Y", 28, 2, 26, 4}, {"U", 24, 2, 30, 4}, {"I", 12, 2, 34, 4}, {"O", 18, 2, 38, 4},
    {"P", 19, 2, 42, 4}, {"[", 47, 2, 46, 4}, {"]", 48, 2, 50, 4}, {"\\", 49, 2, 54, 6},
    {"Delete", 76, 2, 61, 4}, {"End", 77, 2, 65, 4}, {"PgDn", 78, 2, 69, 4},
    {"7", 95, 2, 74, 4}, {"8", 96, 2, 78, 4}, {"9", 97, 2, 82, 4}, {"+", 87, 2, 86, 4, 2},
    // Home row.
    {"Caps Lock", 57, 3, 0, 7}, {"A", 4, 3, 7, 4}, {"S", 22, 3, 11, 4}, {"D", 7, 3, 15, 4}, {"F", 9, 3, 19, 4},
    {"G", 10, 3, 23, 4}, {"H", 11, 3, 27, 4}, {"J", 13, 3, 31, 4}, {"K", 14, 3, 35, 4}, {"L", 15, 3, 39, 4},
    {";", 51, 3, 43, 4}, {"'", 52, 3, 47, 4}, {"Enter", 40, 3, 51, 9},
    {"4", 92, 3, 74, 4}, {"5", 93, 3, 78, 4}, {"6", 94, 3, 82, 4},
    // Lower letter row.
    {"Shift", 225, 4, 0, 9}, {"Z", 29, 4, 9, 4}, {"X", 27, 4, 13, 4}, {"C", 6, 4, 17, 4}, {"V", 25, 4, 21, 4},
    {"B", 5, 4, 25, 4}, {"N", 17, 4, 29, 4}, {"M", 16, 4, 33, 4}, {",", 54, 4, 37, 4}, {".", 55, 4, 41, 4},
    {"/", 56, 4, 45, 4}, {"Shift", 229, 4, 49, 11}, {"\xE2\x86\x91", 82, 4, 65, 4},
    {"1", 89, 4, 74, 4}, {"2", 90, 4, 78, 4}, {"3", 91, 4, 82, 4}, {"Enter", 88, 4, 86, 4, 2},
    // Bottom row.
    {"Ctrl", 224, 5, 0, 5}, {"Win", 227, 5, 5, 5}, {"Alt", 226, 5, 10, 5}, {"Space", 44, 5, 15, 25},
    {"Alt", 230, 5, 40, 5}, {"Win", 231, 5, 45, 5}, {"Menu", 101, 5, 50, 5}, {"Ctrl", 228, 5, 55, 5},
    {"\xE2\x86\x90", 80, 5, 61, 4}, {"\xE2\x86\x93", 81, 5, 65, 4}, {"\xE2\x86\x92", 79, 5, 69, 4},
    {"0", 98, 5, 74, 8}, {".", 99, 5, 82, 4},
};

CRect KeyRect(const KeyEntry& key) {
    // Quarter units become pixels by integer division. Backspace, at column 52 with width 8, gets
    // left 52 * 39 / 4 = 507 and width 8 * 39 / 4 - 3 = 75.
    const int left = key.column * kUnitPitch / 4;
    const int width = key.width * kUnitPitch / 4 - kKeyGap;
    const int top = kRowTops[key.row];
    // A key spanning two rows reaches the bottom of the second row: the pad's + at row 2 spans 107
    // to 138 + 28 = 166.
    const int bottom = kRowTops[key.row + key.rows - 1] + kKeyHeight;
    return CRect(left, top, left + width, bottom);
}

}  // namespace

std::vector<KeyFuncItem> BuildKeyFuncItems() {
    std::vector<KeyFuncItem> items;
    // Media items come first, so entry i of kKeys becomes item kMediaItemCount + i.
    items.reserve(kKeyFuncItemCount);
    for (int i = 0; i < kMediaItemCount; ++i) {
        const MediaEntry& m = kMedia[i];
        // Fields follow KeyFuncItem's order: caption, value, rect, icon, desc; checked starts
        // false.
        items.push_back({"", m.code, CRect(CPoint(i * kIconPitch, 0), CSize(kIconWidth, kIconHeight)), m.icon, m.name});
    }
    for (const KeyEntry& k : kKeys) items.push_back({k.caption, k.usage, KeyRect(k), "", k.caption});
    return items;
}

}  // namespace quorvi
