#include "app/update/version_compare.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

TEST(CompareVersionsTest, ComparesPartByPartAsNumbersPaddedWithZeros) {
    struct Case {
        const char* local;
        const char* remote;
        int expected;
    };
    const Case cases[] = {
        {"1.0.1", "1.0.2", 1},
        {"1.0.1", "1.1", 1},  // a shorter version counts as padded with zeros
        {"1.1", "1.0.1", -1},
        {"1.2.0", "1.1", -1},  // never an older version offered for having fewer parts
        {"1.2", "1.2.0", 0},
        {"1.2.0.0", "1.2", 0},
        {"1.2", "1.2.0.1", 1},
        {"1.2.0", "1.1.9", -1},
        {"1.2.0", "1.2.0", 0},
        {"1.9", "1.10", 1},  // numbers, not text
        {"10.0", "9.9", -1},
        {"1.0", "1.0\r\n", 0},  // what follows a part's digits does not count
        {"1..2", "1.0.2", 0},    // an empty part reads as 0
        {"", "", 0},
        {"", "1", 1},
        {"1.99999999999999999999999999", "1.2", -1},  // digit runs too long for any integer do not wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(c.local, c.remote), c.expected) << c.local << " vs " << c.remote;
    }
}

TEST(FirmwareComparisonTest, DeviceVersionCountsAsItsHexadecimalDigits) {
    struct Case {
        int device;
        const char* remote;
        bool expected;
    };
    const Case cases[] = {
        {0x0105, "106", true},
        {0x0105, "105", false},
        {0x0105, "104", false},
        {0x0099, "100", true},  // 0x99 is "99", not 153
        {0x0110, "109", false},
        {-1, "999", false},  // the keyboard did not answer
        {0x0105, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFirmwareUpdateAvailable(c.device, c.remote), c.expected)
            << std::hex << c.device << " vs " << c.remote;
    }
}

}  // namespace
}  // namespace tastrel
