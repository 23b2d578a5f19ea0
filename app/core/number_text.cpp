/*
 * Parses lenient integer text. Both public readers pass the text and a base to one scanner. It
 * skips leading blanks, takes a sign and, for base 16, a "0x" prefix, then adds up digits until
 * the first non-digit and clamps the result to the int range.
 */
#include "app/core/number_text.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace tastrel {
namespace {

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

int ParseInt(std::string_view text, int base) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads the '0' and
    // stops at 'x', giving 0.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && DigitValue(text[i + 2], 16) >= 0) {
        i += 2;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        value = value * base + digit;
        // Stopping at INT_MAX + 1 lets "-2147483648" negate to exactly INT_MIN, while a positive
        // value that large is cut to INT_MAX below. Since the value is at most 2^31 before each
        // step, value * 16 + 15 always fits in int64.
        if (value > std::int64_t(INT_MAX) + 1) value = std::int64_t(INT_MAX) + 1;  // saturate, keep scanning
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int DecimalTextToInt(std::string_view text) { return ParseInt(text, 10); }
int HexTextToInt(std::string_view text) { return ParseInt(text, 16); }

}  // namespace tastrel
