/*
 * Reads a layout XML file into LayoutState by moving an XmlDocument cursor. ReadLayoutFile finds
 * the root and then looks, in turn, for the menu, function, firmware, light and Keyboard elements.
 * ReadLight and ReadKeyboard step into their element and back out, so the cursor is again among
 * the root's children. AddKey checks each key and fills the key list, the two code-to-index maps
 * and the key matrix. LoadLayout takes the layout name from the keyboard list, reads the file and
 * prints any warnings.
 */
#include "app/core/keyboard_layout.h"

#include <cctype>
#include <cstdio>

#include "app/core/number_text.h"
#include "app/core/paths.h"
#include "app/xml/xml_document.h"

namespace tastrel {
namespace {

// A limit of 32767 keeps any sum of two accepted values, such as left + width, inside int.
bool IsCoordinate(int value) { return value >= -kMaxLayoutCoordinate && value <= kMaxLayoutCoordinate; }
bool IsSize(int value) { return value >= 0 && value <= kMaxLayoutCoordinate; }

// Notes what of the file was left out, at the line of the element being read.
class LayoutProblems {
public:
    // path_ is kept by reference, so the object must not outlive the path string it was given.
    LayoutProblems(const std::string& path, LayoutWarnings* warnings) : path_(path), warnings_(warnings) {}

    void Add(const XmlDocument& doc, const std::string& what) const {
        if (warnings_) warnings_->push_back(path_ + ":" + std::to_string(doc.CurrentLine()) + ": " + what);
    }

private:
    const std::string& path_;
    LayoutWarnings* warnings_;
};

// Only a value that reads as 1 sets the flag.
bool IsFlagSet(const XmlDocument& doc, std::string_view attribute) {
    return DecimalTextToInt(doc.GetAttrib(attribute)) == 1;
}

int IntAttrib(const XmlDocument& doc, std::string_view attribute) {
    return DecimalTextToInt(doc.GetAttrib(attribute));
}

// The light-mode list is replaced, not added to.
void ReadLight(XmlDocument& doc, LayoutState& state) {
    state.rgb_keyboard = IsFlagSet(doc, "rgb_keyboard");
    state.default_mode = IntAttrib(doc, "default_mode");
    state.default_brightness = IntAttrib(doc, "default_brightness");
    state.default_speed = IntAttrib(doc, "default_speed");
    state.brightness_max = IntAttrib(doc, "brightness_max");
    state.speed_max = IntAttrib(doc, "speed_max");
    state.light_modes.clear();
    // IntoElem and OutOfElem come in a pair so the cursor returns to the light element's level.
    doc.IntoElem();
    while (doc.FindElem("info")) {
        state.light_modes.push_back({doc.GetAttrib("name"), IntAttrib(doc, "mode"), IntAttrib(doc, "attribute")});
    }
    doc.OutOfElem();
}

void AddKey(const XmlDocument& doc, LayoutState& state, const LayoutProblems& problems) {
    KeyItem key;
    key.code = HexTextToInt(doc.GetAttrib("code"));
    key.name = doc.GetAttrib("name");
    key.desc = doc.GetAttrib("desc");
    key.key_index = IntAttrib(doc, "key_index");
    key.icon = doc.GetAttrib("icon");
    const std::string rect = doc.GetAttrib("rect");
    // A key with a rejected rectangle gets no map or matrix entry either.
    if (const auto parsed = ParseKeyRect(rect)) {
        key.rect = *parsed;
    } else {
        problems.Add(doc, "key rectangle \"" + rect + "\" is out of range; the key is skipped");
        return;
    }
    // An index outside the colour table would make every colour writer step outside its buffer, so
    // such a key simply has no light index.
    if (key.key_index >= 0 && key.key_index < kLightIndexCount) {
        // Both maps receive the same index.
        state.hardware_index_by_code[key.code] = key.key_index;
        state.light_index_by_code[key.code] = key.key_index;
    }
    // Without a valid cell, the key keeps row and col at -1 and writes nothing to the matrix.
    if (auto cell = ParseRowCol(doc.GetAttrib("row_col"))) {
        key.row = cell->first;
        key.col = cell->second;
        // The cell holds only the low byte of the code; row 2, column 5 is entry 2 * 32 + 5 = 69.
        // A later key in the same cell overwrites it.
        state.key_matrix[key.row * kKeyMatrixColumns + key.col] = static_cast<std::uint8_t>(key.code & 0xFF);
    }
    state.keys.push_back(std::move(key));
}

void ReadKeyboard(XmlDocument& doc, LayoutState& state, const LayoutProblems& problems) {
    const KeyboardPicture picture = {true,
                                     IntAttrib(doc, "xpos"),
                                     IntAttrib(doc, "ypos"),
                                     IntAttrib(doc, "width"),
                                     IntAttrib(doc, "height"),
                                     doc.GetAttrib("image")};
    if (IsCoordinate(picture.xpos) && IsCoordinate(picture.ypos) && IsSize(picture.width) &&
        IsSize(picture.height)) {
        state.picture = picture;
    } else {
        problems.Add(doc, "keyboard picture position or size is out of range; the picture is not changed");
    }
    state.row_count = IntAttrib(doc, "row_count");
    state.col_count = IntAttrib(doc, "col_count");
    doc.IntoElem();
    // Keys are read only from inside KeyItems.
    if (doc.FindElem("KeyItems")) {
        doc.IntoElem();
        while (doc.FindElem("key")) AddKey(doc, state, problems);
        doc.OutOfElem();
    }
    doc.OutOfElem();
}

}  // namespace

std::optional<int> LayoutState::LightIndex(int code) const {
    auto it = light_index_by_code.find(code);
    if (it == light_index_by_code.end()) return std::nullopt;
    return it->second;
}

// Every cell starts as kNoKey.
std::array<std::uint8_t, kKeyMatrixRows * kKeyMatrixColumns> LayoutState::EmptyKeyMatrix() {
    std::array<std::uint8_t, kKeyMatrixRows * kKeyMatrixColumns> matrix;
    matrix.fill(kNoKey);
    return matrix;
}

// Unlike the language-file functions, programFolder is passed without a trailing slash.
std::string LayoutFilePath(const std::string& programFolder, const std::string& layoutName) {
    return programFolder + "/layouts/" + layoutName + ".xml";
}

LayoutLoadResult LoadLayout(const std::string& programFolder, const std::vector<KeyboardEntry>& keyboards,
                            int deviceType, LayoutState& state) {
    // The address is cleared before anything can fail, so a failed load never leaves an earlier
    // layout's URL behind.
    state.firmware_url.clear();
    LayoutLoadResult result;
    result.device_type = deviceType;
    // When no entry matches the type, both names stay empty.
    if (const KeyboardEntry* keyboard = FindKeyboardForType(keyboards, deviceType)) {
        result.keyboard_name = keyboard->name;
        result.layout_name = keyboard->layout_name;
    }
    // A layout name that is not a plain file name would reach outside the layouts folder.
    result.file_loaded = IsPlainFileName(result.layout_name) &&
                         ReadLayoutFile(LayoutFilePath(programFolder, result.layout_name), state, &result.warnings);
    // The program keeps no log; whoever ships a layout file sees its faults where a Linux program reports them.
    for (const std::string& warning : result.warnings) std::fprintf(stderr, "tastrel: %s\n", warning.c_str());
    return result;
}

// Nothing in `state` changes until the root is found. After that, the key data is reset even when
// the file has no Keyboard element, while the picture is then kept.
bool ReadLayoutFile(const std::string& path, LayoutState& state, LayoutWarnings* warnings) {
    const LayoutProblems problems(path, warnings);
    XmlDocument doc;
    if (!doc.Load(path) || !doc.FindElem("device.info")) return false;
    doc.IntoElem();
    if (doc.FindElem("menu")) {
        // A menu element first resets the flags to key assignment plus settings view and then adds
        // macros and lighting; without one, the earlier flags stay.
        state.page_flags = kPageKeyAssignment | kPageSettingsView;
        if (IsFlagSet(doc, "macro")) state.page_flags |= kPageMacros;
        if (IsFlagSet(doc, "light_mode")) state.page_flags |= kPageLighting;
    }
    if (doc.FindElem("function")) state.sleep_time_supported = IsFlagSet(doc, "sleep_time");
    if (doc.FindElem("firmware")) {
        state.firmware_version = doc.GetAttrib("version");
        state.firmware_file = doc.GetAttrib("file");
        state.firmware_url = doc.GetAttrib("url");
    }
    if (doc.FindElem("light")) ReadLight(doc, state);

    // These are reset before ReadKeyboard so that keys from an earlier layout never mix with the
    // new ones.
    state.hardware_index_by_code.clear();
    state.light_index_by_code.clear();
    state.row_count = 0;
    state.col_count = 0;
    state.key_matrix = LayoutState::EmptyKeyMatrix();
    state.keys.clear();
    if (doc.FindElem("Keyboard")) ReadKeyboard(doc, state, problems);
    return true;
}

// "2,5" gives (2, 5) and "2,31" gives (2, 31). "8,0" and "2,32" lie outside the matrix, and "12,3"
// fails the format.
std::optional<std::pair<int, int>> ParseRowCol(std::string_view text) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (text.size() < 3 || text.size() > 4 || !digit(text[0]) || text[1] != ',' || !digit(text[2]) ||
        (text.size() == 4 && !digit(text[3]))) {
        return std::nullopt;
    }
    int row = text[0] - '0';
    int col = DecimalTextToInt(text.substr(2));
    if (row >= kKeyMatrixRows || col >= kKeyMatrixColumns) return std::nullopt;
    return std::make_pair(row, col);
}

// Reads at most four '#'-separated parts; missing parts stay 0 and anything after the fourth is
// ignored. "10#20#30#40" gives left 10, top 20, right 40, bottom 60.
std::optional<quorvi::CRect> ParseKeyRect(std::string_view text) {
    int values[4] = {0, 0, 0, 0};
    for (int& value : values) {
        std::size_t hash = text.find('#');
        value = DecimalTextToInt(text.substr(0, hash));
        if (hash == std::string_view::npos) break;
        text.remove_prefix(hash + 1);
    }
    const auto [left, top, width, height] = values;
    if (!IsCoordinate(left) || !IsCoordinate(top) || !IsSize(width) || !IsSize(height)) return std::nullopt;
    return quorvi::CRect{left, top, left + width, top + height};
}

}  // namespace tastrel
