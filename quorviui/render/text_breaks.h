#pragma once
// Where a caret may stand in a text and where its words begin and end, by the Unicode rules (a
// caret never splits a character made of several code points, such as a letter with its accent or
// an emoji sequence). Offsets are byte offsets into the UTF-8 text; both ends are included.

#include <string>
#include <vector>

namespace quorvi {

struct TextBreaks {
    std::vector<std::size_t> cursor_stops;  // ascending, from 0 to the text's size
    std::vector<std::size_t> word_starts;
    std::vector<std::size_t> word_ends;
};

TextBreaks AnalyseTextBreaks(const std::string& utf8);
// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string MakeValidUtf8(const std::string& text);
// The number of characters (code points) of valid UTF-8.
std::size_t Utf8Length(const std::string& utf8);
// How many bytes the first `code_points` characters of valid UTF-8 take (all of it when shorter).
std::size_t Utf8Offset(const std::string& utf8, std::size_t code_points);

}  // namespace quorvi
