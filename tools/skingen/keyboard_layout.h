#pragma once
// Reads what the keyboard pictures need from a layout file: the picture's file name and size
// from the `Keyboard` element and each key's rectangle ("left#top#width#height"), name and icon.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel::skingen {

struct LayoutKey {
    std::string name;
    std::string icon;  // optional picture drawn on the key, a path inside the skin folder
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

struct KeyboardPictureSpec {
    std::string image;  // file name inside the skin folder's keyboard/
    int width = 0, height = 0;
    std::vector<LayoutKey> keys;
    friend bool operator==(const KeyboardPictureSpec&, const KeyboardPictureSpec&) = default;
};

// The largest picture we draw; anything bigger is a typo in the layout, not a keyboard.
inline constexpr int kMaxPictureSide = 4096;

struct LayoutReadResult {
    std::optional<KeyboardPictureSpec> picture;  // none when the layout has no usable `Keyboard`
    std::vector<std::string> errors;             // the layout cannot give a picture
    std::vector<std::string> warnings;           // keys left out or clipped
};

// Never throws. A layout without a `Keyboard` element (or without an `image`) simply has no
// picture; an unreadable file, an unsafe or non-PNG image name or an impossible size is an error.
LayoutReadResult ReadKeyboardLayout(const std::filesystem::path& file);
LayoutReadResult ParseKeyboardLayout(std::string_view xml);

// Decimal text to integer as the program's loaders read it: optional spaces and sign, then the
// leading digits; 0 when there are none.
int LeadingInt(std::string_view text);
// A name that stays inside the folder it is joined to: not empty, no separators, not "." or "..".
bool IsPlainFileName(std::string_view name);

}  // namespace tastrel::skingen
