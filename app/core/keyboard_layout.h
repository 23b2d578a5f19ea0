#pragma once
// The layout file of a keyboard model, layouts/<layout name>.xml in the program folder: which pages
// the main window shows for the model, its optional functions and firmware, its light modes, and
// the picture of the keyboard with every key's code, name, light index, grid cell and rectangle.
//
//   <device.info>
//     <menu macro="1" light_mode="1"/>
//     <function sleep_time="1"/>
//     <firmware version=".." file=".." url=".."/>
//     <light rgb_keyboard="1" default_mode=".." default_brightness=".." default_speed=".."
//            brightness_max=".." speed_max="..">
//       <info name="<text number>" mode=".." attribute="<control bits>"/> ...
//     </light>
//     <Keyboard xpos=".." ypos=".." width=".." height=".." image=".." row_count=".." col_count="..">
//       <KeyItems>
//         <key code="<hex>" name=".." desc=".." key_index=".." icon=".." row_col="r,c" rect="l#t#w#h"/> ...
//       </KeyItems>
//     </Keyboard>
//   </device.info>
//
// Elements are read in that order and each is optional. The loader fills LayoutState; placing the
// keyboard views, showing tabs and switching the database are left to its caller.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/product_description.h"
#include "quorviui/base/geometry.h"

namespace tastrel {

// Page flags: which pages and keyboard views the model has.
inline constexpr int kPageKeyAssignment = 1 << 0;
inline constexpr int kPageMacros = 1 << 1;
inline constexpr int kPageLighting = 1 << 2;
inline constexpr int kPageSettingsView = 1 << 6;
inline constexpr int kDefaultPageFlags = 127;

inline constexpr int kKeyMatrixRows = 8;
inline constexpr int kKeyMatrixColumns = 32;
inline constexpr std::uint8_t kNoKey = 255;
// Light indices address the keyboard's colour table, which has this many entries.
inline constexpr int kLightIndexCount = 110;

struct LightModeTemplate {
    std::string name;  // text number of the mode's name in the language file
    int mode = 0;      // the keyboard's mode number
    int attribute = 0; // control bits (brightness, speed, colours, user, music, screen, areas ...)
};

struct KeyItem {
    int code = 0;  // layout key code (the key's Windows virtual-key code)
    std::string name;
    std::string desc;
    int key_index = 0;  // light index as written in the file
    std::string icon;
    int row = -1;  // grid cell; -1 when row_col names no cell of the key matrix
    int col = -1;
    quorvi::CRect rect;  // in keyboard-picture coordinates
};

// Positions and sizes in a layout file are window and picture coordinates: a value beyond this, or a
// negative size, is a damaged or hostile file, and refusing it keeps every sum of two values inside int.
inline constexpr int kMaxLayoutCoordinate = 32767;

struct KeyboardPicture {
    bool present = false;
    int xpos = 0;   // the loader keeps all four within kMaxLayoutCoordinate, sizes not negative
    int ypos = 0;
    int width = 0;
    int height = 0;
    std::string image;  // file name below the skin folder's keyboard/ folder

    quorvi::CRect ViewRect() const { return {xpos, ypos, xpos + width, ypos + height}; }
};

struct LayoutState {
    int page_flags = kDefaultPageFlags;
    bool sleep_time_supported = false;
    std::string firmware_version;
    std::string firmware_file;
    std::string firmware_url;
    bool rgb_keyboard = false;
    int default_mode = 0;
    int default_brightness = 0;
    int default_speed = 0;
    int brightness_max = 4;  // the lighting page's sliders start with these
    int speed_max = 4;
    std::vector<LightModeTemplate> light_modes;
    std::array<std::uint8_t, kKeyMatrixRows * kKeyMatrixColumns> key_matrix = EmptyKeyMatrix();
    std::map<int, int> hardware_index_by_code;  // key code -> key index, for addressing keys
    std::map<int, int> light_index_by_code;     // key code -> key index, for the colour table
    int row_count = 0;
    int col_count = 0;
    KeyboardPicture picture;  // kept from an earlier layout when the file has no Keyboard element
    std::vector<KeyItem> keys;

    bool HasPage(int flag) const { return (page_flags & flag) != 0; }
    // The settings page offers the firmware update only when the layout names both.
    bool HasFirmwareUpdate() const { return !firmware_version.empty() && !firmware_file.empty(); }
    std::optional<int> LightIndex(int code) const;
    std::uint8_t KeyAt(int row, int col) const { return key_matrix[row * kKeyMatrixColumns + col]; }

    static std::array<std::uint8_t, kKeyMatrixRows * kKeyMatrixColumns> EmptyKeyMatrix();
};

// What was wrong with a layout file and left out, one text per problem: "<file>:<line>: <what>".
using LayoutWarnings = std::vector<std::string>;

struct LayoutLoadResult {
    int device_type = 0;        // becomes the current device type
    std::string keyboard_name;  // the model whose database to open; empty when none has the type
    std::string layout_name;
    bool file_loaded = false;   // false: the state kept its previous values
    LayoutWarnings warnings;    // also written to standard error
};

std::string LayoutFilePath(const std::string& programFolder, const std::string& layoutName);

// Loads the layout of the first model of that device type into `state`. The firmware address is
// cleared first in any case; when the layout file does not load, the rest of the state stays.
LayoutLoadResult LoadLayout(const std::string& programFolder, const std::vector<KeyboardEntry>& keyboards,
                            int deviceType, LayoutState& state);

// Reads one layout file into `state`; false (and `state` untouched) when it does not load or has
// no device.info root. A key whose rectangle is out of range is skipped, a picture whose position or
// size is out of range is not taken; each such problem is added to `warnings` when given.
bool ReadLayoutFile(const std::string& path, LayoutState& state, LayoutWarnings* warnings = nullptr);

// "r,c" with a one-digit row and a one- or two-digit column, inside the 8 x 32 key matrix.
std::optional<std::pair<int, int>> ParseRowCol(std::string_view text);
// "left#top#width#height" as a rectangle; missing or malformed numbers count as 0. None when a
// coordinate lies beyond kMaxLayoutCoordinate or a size is negative or beyond it.
std::optional<quorvi::CRect> ParseKeyRect(std::string_view text);

}  // namespace tastrel
