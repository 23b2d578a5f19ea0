/*
 * Turns document bytes into UTF-8. DetectTextEncoding trusts a byte-order mark first. Without one
 * it picks UTF-8 when the whole input validates, and Windows-1252 when it does not. DecodeToUtf8
 * converts UTF-16 of either byte order and Windows-1252 through AppendUtf8. For UTF-8 it strips
 * the mark and replaces each broken byte. Utf8SequenceAt is the one strict decoder that both
 * validation and repair use.
 */
#include "app/xml/text_decoding.h"

#include <array>
#include <cstdint>

namespace tastrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;

// Emits 1 to 4 bytes by range. For example, U+00E9 becomes 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|(0xE9&0x3F) = 0xA9. Callers pass no value above U+10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    // Only the mark matching the chosen order is removed; a mark of the other order is decoded as
    // a character.
    if (StartsWith(bytes, bigEndian ? std::string_view("\xFE\xFF") : std::string_view("\xFF\xFE"))) bytes.remove_prefix(2);
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        auto b0 = static_cast<std::uint8_t>(bytes[i]);
        auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    // An odd trailing byte is left out by the division.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        char16_t w = unit(2 * u);
        // A high surrogate joins a following low one. For example, D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600.
        if (w >= 0xD800 && w <= 0xDBFF && u + 1 < units) {
            char16_t low = unit(2 * (u + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(w) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++u;
                continue;
            }
        }
        // A surrogate that did not pair becomes U+FFFD.
        AppendUtf8(out, (w >= 0xD800 && w <= 0xDFFF) ? kReplacement : char32_t(w));
    }
    return out;
}

// Code points of bytes 0x80..0x9F; the five bytes Windows leaves undefined map to the C1 control of
// the same value, as the Windows conversion functions do.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string DecodeWindows1252(std::string_view bytes) {
    std::string out;
    // Bytes from 0x80 up take two or three output bytes, hence the extra room.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        // Bytes outside 0x80..0x9F keep their value as the code point, e.g. 0xE9 becomes U+00E9,
        // written as two bytes.
        AppendUtf8(out, (b >= 0x80 && b <= 0x9F) ? char32_t(kWindows1252High[b - 0x80]) : char32_t(b));
    }
    return out;
}

}  // namespace

// Returns the sequence length, or 0 for empty or invalid input; on 0, code_point is left
// unchanged.
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& code_point) {
    if (bytes.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    // Lead bytes 0x80..0xC1 and 0xF5 up fall to the final branch: continuation bytes and two-byte
    // overlong leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // For example, E0 80 80 would spell U+0000 in three bytes; 0x80 is below 0xA0, so it is
        // refused.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. C3 A9
    // gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    code_point = value;
    return length;
}

bool IsValidUtf8(std::string_view bytes) {
    char32_t code_point = 0;
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceAt(bytes, code_point);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Bom)) return TextEncoding::Utf8;
    if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::Utf16LE;
    if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::Utf16BE;
    // Plain ASCII validates, so it counts as UTF-8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LE: return DecodeUtf16(bytes, false);
        case TextEncoding::Utf16BE: return DecodeUtf16(bytes, true);
        case TextEncoding::Windows1252: return DecodeWindows1252(bytes);
        case TextEncoding::Utf8: break;
    }
    // Valid input is returned unchanged after the mark is stripped.
    if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (IsValidUtf8(bytes)) return std::string(bytes);
    // A byte-order mark promised UTF-8 that the bytes do not keep: each broken byte becomes U+FFFD, so
    // nothing downstream ever meets invalid UTF-8.
    std::string out;
    out.reserve(bytes.size());
    char32_t code_point = 0;
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceAt(bytes, code_point);
        // One byte is replaced and decoding resumes at the next one. For example, C3 41 becomes
        // U+FFFD followed by 'A'.
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out;
}

// Detection and decoding in one call, for callers that do not know the encoding.
std::string DecodeToUtf8(std::string_view bytes) { return DecodeToUtf8(bytes, DetectTextEncoding(bytes)); }

}  // namespace tastrel
