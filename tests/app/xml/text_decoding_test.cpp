/*
 * Table-driven checks that DetectTextEncoding names the encoding of raw bytes and DecodeToUtf8
 * turns them into UTF-8. The rows cover byte-order marks, UTF-16 in both byte orders with
 * surrogates, Windows-1252, and malformed UTF-8 without a mark, which makes the whole input
 * Windows-1252. Each row's label becomes the test name.
 */
#include "app/xml/text_decoding.h"

#include <gtest/gtest.h>

#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::Utf16WithBom;

// One row: a label, the input bytes, and the encoding and UTF-8 text they must yield.
struct DecodingCase {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;
};

class TextDecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(TextDecodingTest, DetectsAndDecodes) {
    const DecodingCase& c = GetParam();
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding);
    EXPECT_EQ(DecodeToUtf8(c.bytes), c.utf8);
}

// Empty input counts as UTF-8. In UTF-16, an unpaired surrogate becomes U+FFFD and an odd trailing
// byte is dropped. Windows-1252 keeps a byte it leaves undefined as the code point of the same
// value. Overlong forms, encoded surrogates and truncated sequences are not UTF-8, so every byte
// is mapped as Windows-1252. After a UTF-8 mark, each bad byte or broken sequence instead becomes
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextDecodingTest,
    ::testing::Values(
        DecodingCase{"empty", "", TextEncoding::Utf8, ""},
        DecodingCase{"utf8_plain", "Configura\xC3\xA7\xC3\xA3o", TextEncoding::Utf8, "Configura\xC3\xA7\xC3\xA3o"},
        DecodingCase{"utf8_bom_dropped", "\xEF\xBB\xBFOl\xC3\xA1", TextEncoding::Utf8, "Ol\xC3\xA1"},
        DecodingCase{"utf16le", Utf16WithBom("a\xC3\xA7\xE2\x82\xAC", false), TextEncoding::Utf16LE, "a\xC3\xA7\xE2\x82\xAC"},
        DecodingCase{"utf16be", Utf16WithBom("a\xC3\xA7\xE2\x82\xAC", true), TextEncoding::Utf16BE, "a\xC3\xA7\xE2\x82\xAC"},
        DecodingCase{"utf16_surrogate_pair", Utf16WithBom("\xF0\x9F\x8E\xB9", false), TextEncoding::Utf16LE, "\xF0\x9F\x8E\xB9"},
        DecodingCase{"utf16_unpaired_surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), TextEncoding::Utf16LE,
                     "\xEF\xBF\xBD" "A"},
        DecodingCase{"utf16_odd_trailing_byte", std::string("\xFF\xFE\x41\x00\x42", 5), TextEncoding::Utf16LE, "A"},
        DecodingCase{"cp1252_letters_and_euro", "Ol\xE1 \x80 \x93x\x94", TextEncoding::Windows1252,
                     "Ol\xC3\xA1 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        DecodingCase{"cp1252_undefined_byte_kept", "\x81", TextEncoding::Windows1252, "\xC2\x81"},
        DecodingCase{"overlong_utf8_is_cp1252", "\xC0\x80", TextEncoding::Windows1252, "\xC3\x80\xE2\x82\xAC"},
        DecodingCase{"encoded_surrogate_is_cp1252", "\xED\xA0\x80", TextEncoding::Windows1252,
                     "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        DecodingCase{"truncated_sequence_is_cp1252", "ab\xE2\x82", TextEncoding::Windows1252, "ab\xC3\xA2\xE2\x80\x9A"},
        // A byte-order mark says UTF-8 whatever follows; what follows still comes out as UTF-8.
        DecodingCase{"utf8_bom_with_broken_bytes", "\xEF\xBB\xBF" "a\xFF\xC3\xA7\xED\xA0\x80" "b\xE2\x82",
                     TextEncoding::Utf8, "a\xEF\xBF\xBD\xC3\xA7\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tastrel
