/*
 * Turns UTF-8 text into the byte offsets where a caret may stop and where words start and end,
 * using Pango's per-character log attributes. It also offers helpers that repair invalid UTF-8 and
 * convert a count of code points into a byte offset. AnalyseTextBreaks first cuts the text at its
 * first invalid byte. It then asks Pango for one attribute per character plus one for the end, and
 * walks the characters in step with those attributes to turn each character index into a byte
 * offset.
 */
#include "quorviui/render/text_breaks.h"

#include <pango/pango.h>

#include <algorithm>

namespace quorvi {

TextBreaks AnalyseTextBreaks(const std::string& utf8) {
    TextBreaks breaks;
    const char* text = utf8.c_str();
    // Invalid UTF-8 is analysed up to its first bad byte, where the text ends for the caret.
    const char* valid_end = nullptr;
    g_utf8_validate(text, gssize(utf8.size()), &valid_end);
    const auto length = gint(valid_end - text);
    const glong chars = g_utf8_strlen(text, length);
    // Pango fills one attribute per character plus one for the position after the last, so "ab"
    // needs 3 entries.
    std::vector<PangoLogAttr> attrs(std::size_t(chars) + 1);
    pango_get_log_attrs(text, length, -1, pango_language_get_default(), attrs.data(), gint(attrs.size()));
    const char* p = text;
    // i runs up to chars inclusive so that the end position's attribute is read too. p advances
    // only while a character remains, so on the last pass it sits at the end of the valid text and
    // gives the offset `length`.
    for (glong i = 0; i <= chars; ++i) {
        const auto offset = std::size_t(p - text);
        if (attrs[std::size_t(i)].is_cursor_position) breaks.cursor_stops.push_back(offset);
        if (attrs[std::size_t(i)].is_word_start) breaks.word_starts.push_back(offset);
        if (attrs[std::size_t(i)].is_word_end) breaks.word_ends.push_back(offset);
        if (i < chars) p = g_utf8_next_char(p);
    }
    // The caret can always reach both ends of the text.
    if (breaks.cursor_stops.empty() || breaks.cursor_stops.front() != 0) breaks.cursor_stops.insert(breaks.cursor_stops.begin(), 0);
    // The line above leaves at least one stop, so back() always has an element. For empty text
    // both ends are 0, which gives the single stop 0.
    if (breaks.cursor_stops.back() != std::size_t(length)) breaks.cursor_stops.push_back(std::size_t(length));
    return breaks;
}

std::string MakeValidUtf8(const std::string& text) {
    // Already valid text is returned as it is, which skips the buffer that g_utf8_make_valid
    // allocates and that must be released with g_free.
    if (g_utf8_validate(text.c_str(), gssize(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.c_str(), gssize(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

std::size_t Utf8Length(const std::string& utf8) { return std::size_t(g_utf8_strlen(utf8.c_str(), gssize(utf8.size()))); }

std::size_t Utf8Offset(const std::string& utf8, std::size_t code_points) {
    const char* start = utf8.c_str();
    const char* end = start + utf8.size();
    const char* p = start;
    // The loop stops early when the string has fewer code points than asked for. g_utf8_next_char
    // steps by the length its lead byte announces, so a cut-off last character could take p past
    // end; std::min clamps the result to the string's size.
    for (std::size_t i = 0; i < code_points && p < end; ++i) p = g_utf8_next_char(p);
    return std::size_t(std::min(p, end) - start);
}

}  // namespace quorvi
