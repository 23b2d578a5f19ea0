/*
 * Turns a layout XML document into a KeyboardPictureSpec. ReadKeyboardLayout loads the file's
 * bytes and passes them to ParseKeyboardLayout, which uses pugixml to find device.info/Keyboard,
 * checks the image name and picture size, and then lets ReadKeys parse each key. Problems that
 * rule out a picture go to errors, and the function returns early without a picture. Problems with
 * single keys go to warnings, and the other keys are kept. Every number comes through LeadingInt,
 * so malformed digits read as 0 instead of failing the parse.
 */
#include "tools/skingen/keyboard_layout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

namespace tastrel::skingen {
namespace {

// Only the last four characters are lower-cased, so "KB.PNG" passes. A name shorter than four
// characters cannot hold the suffix.
bool EndsWithPng(std::string_view name) {
    if (name.size() < 4) return false;
    std::string suffix(name.substr(name.size() - 4));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    return suffix == ".png";
}

// "l#t#w#h"; false when there are not exactly four fields.
bool ParseRect(std::string_view text, LayoutKey& key) {
    std::vector<int> fields;
    // The text is split on every '#', and empty fields are kept. "1##3#4" gives four fields, with
    // the empty one read as 0. A trailing '#' adds a fifth field, so "1#2#3#4#" is rejected.
    for (std::size_t start = 0;;) {
        const std::size_t hash = text.find('#', start);
        // On the last field hash is npos, and substr with npos takes the rest of the text.
        fields.push_back(LeadingInt(text.substr(start, hash == std::string_view::npos ? hash : hash - start)));
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    if (fields.size() != 4) return false;
    key.left = fields[0];
    key.top = fields[1];
    key.width = fields[2];
    key.height = fields[3];
    return true;
}

void ReadKeys(const pugi::xml_node& keyboard, KeyboardPictureSpec& picture, LayoutReadResult& result) {
    const pugi::xml_node items = keyboard.child("KeyItems");
    int number = 0;
    for (pugi::xml_node node = items.child("key"); node; node = node.next_sibling("key")) {
        // The counter goes up before any check, so the key numbers in warnings match the position
        // of the key element even when earlier keys were skipped.
        ++number;
        LayoutKey key;
        key.name = node.attribute("name").as_string();
        key.icon = node.attribute("icon").as_string();
        const std::string label = "key " + std::to_string(number) + " (\"" + key.name + "\")";
        if (!ParseRect(node.attribute("rect").as_string(), key)) {
            result.warnings.push_back(label + ": rect is not left#top#width#height; no cap drawn");
            continue;
        }
        if (key.width <= 0 || key.height <= 0) {
            result.warnings.push_back(label + ": empty rectangle; no cap drawn");
            continue;
        }
        const long right = long(key.left) + key.width, bottom = long(key.top) + key.height;
        // Keys that reach outside the picture are only warned about. They are still added, and
        // their caps are cut off at the canvas edge.
        if (key.left < 0 || key.top < 0 || right > picture.width || bottom > picture.height) {
            result.warnings.push_back(label + ": rectangle reaches outside the picture; cap clipped");
        }
        picture.keys.push_back(std::move(key));
    }
}

}  // namespace

// Each step is clamped to INT_MAX. "99999999999" gives INT_MAX, its negative gives -INT_MAX, "
// -12px" gives -12, and "abc" gives 0.
int LeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    return int(negative ? -value : value);
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Bytes below 0x20 are rejected as well as both separators. They are compared as unsigned
    // char, so bytes from 0x80 upward pass.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20; });
}

LayoutReadResult ParseKeyboardLayout(std::string_view xml) {
    LayoutReadResult result;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        result.errors.push_back(std::string("not readable as XML: ") + parsed.description());
        return result;
    }
    // A missing Keyboard element or an empty image is not an error: the result has neither a
    // picture nor errors.
    const pugi::xml_node keyboard = document.child("device.info").child("Keyboard");
    if (!keyboard) return result;
    KeyboardPictureSpec picture;
    picture.image = keyboard.attribute("image").as_string();
    if (picture.image.empty()) return result;
    if (!IsPlainFileName(picture.image) || !EndsWithPng(picture.image)) {
        result.errors.push_back("image \"" + picture.image + "\" must be a plain .png file name");
        return result;
    }
    // A width that is not numeric reads as 0, so it is reported by the range check below, not by a
    // parse error.
    picture.width = LeadingInt(keyboard.attribute("width").as_string());
    picture.height = LeadingInt(keyboard.attribute("height").as_string());
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPictureSide ||
        picture.height > kMaxPictureSide) {
        result.errors.push_back("picture size " + std::to_string(picture.width) + "x" +
                                std::to_string(picture.height) + " is outside 1.." + std::to_string(kMaxPictureSide));
        return result;
    }
    // ReadKeys gets the already checked size so it can warn about keys outside it.
    ReadKeys(keyboard, picture, result);
    result.picture = std::move(picture);
    return result;
}

LayoutReadResult ReadKeyboardLayout(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the XML parser unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LayoutReadResult result;
        result.errors.push_back("cannot open the file");
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ParseKeyboardLayout(bytes.str());
}

}  // namespace tastrel::skingen
