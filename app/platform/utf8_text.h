#pragma once
// Texts bound for the session bus. D-Bus strings must be valid UTF-8, and texts from language files
// and product descriptions are not guaranteed to be; GVariant would refuse them with a critical
// warning.

#include <cstddef>
#include <string>

namespace tastrel {

// The text with broken UTF-8 sequences replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);

// The valid form of the text cut to at most `characters` characters, never inside a sequence.
std::string CutToCharacters(const std::string& text, std::size_t characters);

}  // namespace tastrel
