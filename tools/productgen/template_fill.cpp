/*
 * Copies a template line by line into a FilledText, putting the table's lines in place of each
 * line that PlaceholderName recognises, each prefixed by that placeholder's indent. A placeholder
 * missing from the table drops its line and adds an error, so callers check errors before using
 * text. All other lines pass through unchanged, and a missing final newline stays missing.
 */
#include "tools/productgen/template_fill.h"

namespace tastrel::productgen {
namespace {

// The name between the @ signs when the line is an indented placeholder alone, else empty.
std::string_view PlaceholderName(std::string_view line, std::string_view& indent) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::string_view rest = line.substr(start);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    // At least one character must sit between the signs, so "@@" stays text; trailing spaces, tabs
    // and '\r' are ignored, e.g. "  @MODALIASES@\r" gives MODALIASES with indent "  ".
    if (rest.size() < 3 || rest.front() != '@' || rest.back() != '@') return {};
    const std::string_view name = rest.substr(1, rest.size() - 2);
    for (char c : name) {
        // Only capitals, digits and underscores count, so "@foo@" passes through as ordinary text.
        if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
    }
    indent = line.substr(0, start);
    return name;
}

}  // namespace

FilledText FillTemplate(std::string_view text, const PlaceholderLines& placeholders) {
    FilledText filled;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const bool has_newline = end != std::string_view::npos;
        text = has_newline ? text.substr(end + 1) : std::string_view();

        std::string_view indent;
        const std::string_view name = PlaceholderName(line, indent);
        if (name.empty()) {
            filled.text.append(line);
            if (has_newline) filled.text += '\n';
            continue;
        }
        const auto found = placeholders.find(name);
        if (found == placeholders.end()) {
            filled.errors.push_back("unknown placeholder @" + std::string(name) + "@");
            continue;
        }
        // Every generated line ends with a newline, even where the placeholder was the
        // unterminated last line; an empty list removes the line.
        for (const std::string& generated : found->second) {
            filled.text.append(indent);
            filled.text += generated + '\n';
        }
    }
    return filled;
}

}  // namespace tastrel::productgen
