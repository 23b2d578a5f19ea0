#include "app/update/version_compare.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace tastrel {
namespace {

// Reads a number the way the version texts have always been read: leading blanks, an optional sign,
// then as many decimal digits as there are; anything after them is ignored and no digits read as 0.
// Saturates instead of overflowing on absurdly long digit runs.
std::int64_t LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value < kLimit) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1) {
        parts.push_back(text.substr(start, dot - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

int CompareVersions(std::string_view local, std::string_view remote) {
    const std::vector<std::string_view> local_parts = SplitAtDots(local);
    const std::vector<std::string_view> remote_parts = SplitAtDots(remote);
    // A missing part counts as 0, so "1.2" and "1.2.0" name the same version and "1.1" stays older
    // than "1.2.0" whatever the number of parts.
    const auto part = [](const std::vector<std::string_view>& parts, std::size_t i) {
        return i < parts.size() ? LeadingInteger(parts[i]) : 0;
    };
    const std::size_t count = std::max(local_parts.size(), remote_parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t mine = part(local_parts, i);
        const std::int64_t theirs = part(remote_parts, i);
        if (mine > theirs) return -1;
        if (mine < theirs) return 1;
    }
    return 0;
}

std::string FirmwareVersionDigits(int device_version) {
    if (device_version < 0) return {};
    char hex_digits[16];
    const auto written = std::to_chars(std::begin(hex_digits), std::end(hex_digits), device_version, 16);
    return std::string(hex_digits, written.ptr);
}

bool IsFirmwareUpdateAvailable(int device_version, std::string_view remote_text) {
    if (device_version < 0) return false;
    return LeadingInteger(FirmwareVersionDigits(device_version)) < LeadingInteger(remote_text);
}

}  // namespace tastrel
