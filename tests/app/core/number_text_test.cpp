/*
 * Tests DecimalTextToInt and HexTextToInt side by side on the same texts.
 */
#include "app/core/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace tastrel {
namespace {

struct NumberCase {
    const char* text;
    int decimal;
    int hex;
};

// Both skip leading blanks, take an optional sign and read the digits that follow, clamping to
// INT_MIN or INT_MAX. Hex needs no 0x prefix, and "0x" without a hex digit gives 0.
TEST(NumberText, ReadsLeadingNumbersTheLenientWay) {
    const NumberCase cases[] = {
        {"", 0, 0},
        {"abc", 0, 0xABC},
        {"2abc", 2, 0x2ABC},
        {"  42", 42, 0x42},
        {"-17", -17, -0x17},
        {"+5", 5, 5},
        {"0x3151", 0, 0x3151},
        {"0X4015", 0, 0x4015},
        {"0x", 0, 0},
        {"0xg", 0, 0},
        {"12 34", 12, 0x12},
        {"99999999999", INT_MAX, INT_MAX},
        {"-99999999999", INT_MIN, INT_MIN},
        {"2147483648", INT_MAX, INT_MAX},
        {"-2147483648", INT_MIN, INT_MIN},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalTextToInt(c.text), c.decimal);
        EXPECT_EQ(HexTextToInt(c.text), c.hex);
    }
}

}  // namespace
}  // namespace tastrel
