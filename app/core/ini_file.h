#pragma once
// Initialisation files: "[section]" lines followed by "key=value" lines. Section and key names are
// matched without regard to ASCII case and blanks around names and values are ignored, as Windows
// reads such files. A value wrapped in one pair of matching quotes loses the quotes.

#include <optional>
#include <string>
#include <string_view>

namespace tastrel {

// The value of `key` in `section` of UTF-8 text; nothing when the section or key is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// The text with `key` of `section` set to `value`: an existing line is replaced in place, a new key
// goes to the end of its section and a new section to the end of the text. Everything else,
// comments included, stays as it was. Line breaks in the value become blanks.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// Reads the file (UTF-16 LE/BE with byte-order mark, UTF-8 with or without one, else Windows-1252)
// and looks the value up. Nothing when the file cannot be read.
std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section, std::string_view key);

}  // namespace tastrel
