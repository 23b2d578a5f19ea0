/*
 * Appends JSON tokens to one string, remembering only whether the last token was a value, which is
 * how BeforeValue decides on a comma. Nesting is not tracked, so matching brackets and giving each
 * member a key is the caller's job. Open and Key clear the flag so the first member gets no comma,
 * and Close sets it so the next sibling gets one. AppendString copies runs of plain ASCII in one
 * step, then for each other byte escapes it, copies a whole well-formed UTF-8 sequence, or writes
 * U+FFFD.
 */
#include "emulator/json_writer.h"

namespace tastrel {
namespace {

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when it does not start with one.
// The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) {
    // Callers pass only non-empty text. Leads 0x80..0xC1 (continuation bytes and overlong two-byte
    // leads) and 0xF5 upward reach the last branch and give 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be at least A0, which excludes overlong three-byte forms.
        // After ED it must be at most 9F, which excludes surrogates.
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be at least 90, which excludes overlong four-byte forms.
        // After F4 it must be at most 8F, which stops at U+10FFFF.
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text does not count as well-formed.
    if (text.size() < length) return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < second_low || second > second_high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
    }
    return length;
}

// How many bytes at the start of `text` go into a JSON string as they are: printable ASCII but for the
// quote and the backslash.
std::size_t PlainPrefixLength(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Stops at the first control byte, non-ASCII byte, quote or backslash. 0x7F passes
        // through, since JSON allows it unescaped.
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') break;
        ++length;
    }
    return length;
}

const char* ShortEscape(char c) {
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

}  // namespace

JsonWriter& JsonWriter::BeginObject() {
    return Open('{');
}

JsonWriter& JsonWriter::EndObject() {
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray() {
    return Open('[');
}

JsonWriter& JsonWriter::EndArray() {
    return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(name);
    text_ += ':';
    // Cleared so the value after the key gets no comma.
    follows_value_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendString(text);
    follows_value_ = true;
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    follows_value_ = true;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    follows_value_ = true;
    return *this;
}

JsonWriter& JsonWriter::Open(char bracket) {
    BeforeValue();
    text_ += bracket;
    follows_value_ = false;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    text_ += bracket;
    follows_value_ = true;
    return *this;
}

void JsonWriter::BeforeValue() {
    if (follows_value_) text_ += ',';
}

void JsonWriter::AppendString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    text_ += '"';
    while (!text.empty()) {
        // Most text stands for itself: a run of it goes in at once.
        const std::size_t plain = PlainPrefixLength(text);
        text_.append(text.substr(0, plain));
        text.remove_prefix(plain);
        if (text.empty()) break;

        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        std::size_t taken = 1;
        if (const char* escape = ShortEscape(c)) {
            text_ += escape;
        } else if (byte < 0x20) {
            text_ += "\\u00";
            text_ += kHex[byte >> 4];
            text_ += kHex[byte & 0x0F];
        } else if (const std::size_t length = Utf8SequenceLength(text); length > 0) {
            text_.append(text.substr(0, length));
            taken = length;
        } else {
            text_ += kReplacementCharacter;
        }
        // A byte that is not well-formed is replaced on its own. So a three-byte sequence cut off
        // after two bytes yields two replacement characters: the lead fails, then the stray
        // continuation fails.
        text.remove_prefix(taken);
    }
    text_ += '"';
}

}  // namespace tastrel
