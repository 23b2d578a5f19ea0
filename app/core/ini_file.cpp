/*
 * Reads and edits INI text line by line. SplitLines cuts the text at CR, LF or CRLF, and Classify
 * marks each line as a section header, an entry or other. FindIniValue and SetIniValue walk those
 * classified lines and track whether the current section's name matches. SetIniValue writes the
 * lines back with LF endings. ReadIniValue decodes a file to UTF-8 before looking the value up.
 */
#include "app/core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/xml/file_io.h"
#include "app/xml/text_decoding.h"

namespace tastrel {
namespace {

// Strips only the ASCII blanks listed below, from both ends.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Names of different length never match; tolower gets unsigned char values so bytes above 0x7F are
// passed correctly.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One line of the file, classified.
struct IniLine {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string_view name;   // section or key name
    std::string_view value;  // entry value, trimmed
};

// Blank lines and lines starting with ';' or '#' are Other, and so is a '[' line with no ']'. Text
// after ']' is ignored, so "[ Main ] x" is section "Main". An entry splits at the first '=', so
// "a=b=c" is key "a" with value "b=c".
IniLine Classify(std::string_view raw) {
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') return {};
    if (line.front() == '[') {
        std::size_t close = line.find(']');
        if (close == std::string_view::npos) return {};
        // close is at least 1 because index 0 is '['; "[]" gives an empty section name.
        return {IniLine::Kind::Section, Trim(line.substr(1, close - 1)), {}};
    }
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    return {IniLine::Kind::Entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// The returned views point into `text`, which must outlive them. A final line break adds no empty
// line: "a\r\nb\n" gives {"a", "b"}, while "a\n\nb" keeps the empty middle line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        std::size_t next = end + 1;
        // A CR followed by LF is one break; a lone CR is a break by itself.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

// Removes a single matching pair only: "'x'" becomes x, while "'x\"" and a single quote character
// stay as they are.
std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

// Entries before the first header belong to no section and are never found. The first matching key
// wins, even if it lies in a later repeat of the section.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (std::string_view raw : SplitLines(text)) {
        IniLine line = Classify(raw);
        if (line.kind == IniLine::Kind::Section) inSection = SameName(line.name, section);
        else if (inSection && line.kind == IniLine::Kind::Entry && SameName(line.name, key)) return Unquote(line.value);
    }
    return std::nullopt;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    std::string cleanValue(value);
    // A CR or LF left in the value would split it, and the part after the break could later read
    // as a section or entry of its own.
    std::replace_if(cleanValue.begin(), cleanValue.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::string entry = std::string(key) + "=" + cleanValue;

    std::vector<std::string_view> lines = SplitLines(text);
    // `lines` keeps the views for classifying, while `out` holds editable copies whose indices
    // match until the single insert below.
    std::vector<std::string> out(lines.begin(), lines.end());
    std::optional<std::size_t> keyLine;           // the entry that lookups find today
    std::optional<std::size_t> firstSectionLast;  // last entry (or the header) of the first matching section
    bool inSection = false;
    int matchingSections = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        IniLine line = Classify(lines[i]);
        if (line.kind == IniLine::Kind::Section) {
            inSection = SameName(line.name, section);
            // Only the first header with the section's name sets this; later repeats of the
            // section never move it.
            if (inSection && ++matchingSections == 1) firstSectionLast = i;
        } else if (inSection && line.kind == IniLine::Kind::Entry) {
            // keyLine may lie in a later repeat of the section, matching what FindIniValue would
            // return.
            if (!keyLine && SameName(line.name, key)) keyLine = i;
            if (matchingSections == 1) firstSectionLast = i;
        }
    }
    if (keyLine) {
        out[*keyLine] = entry;
    } else if (firstSectionLast) {
        // The new entry goes right after the section's last entry. In "[a]\nx=1\n; note\n[b]" it
        // lands between "x=1" and "; note".
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(*firstSectionLast) + 1, entry);
    } else {
        // A blank separator line goes in unless the text is empty or already ends in a blank line.
        if (!out.empty() && !Trim(out.back()).empty()) out.emplace_back();
        out.push_back("[" + std::string(section) + "]");
        out.push_back(entry);
    }
    std::string result;
    // Every line gets an LF, so CRLF text comes back with LF endings and the result always ends in
    // a line break.
    for (const std::string& line : out) result += line + "\n";
    return result;
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return FindIniValue(DecodeToUtf8(*bytes), section, key);
}

}  // namespace tastrel
