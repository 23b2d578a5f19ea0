#pragma once
// Fills a hand-written file (udev rule, AppStream metadata, driver package) with generated lines: a
// line that holds nothing but a placeholder such as "  @MODALIASES@" becomes the placeholder's lines,
// each with the same indent.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel::productgen {

using PlaceholderLines = std::map<std::string, std::vector<std::string>, std::less<>>;

struct FilledText {
    std::string text;
    std::vector<std::string> errors;  // placeholders the table does not know
};

FilledText FillTemplate(std::string_view text, const PlaceholderLines& placeholders);

}  // namespace tastrel::productgen
