#include "app/keys/key_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace tastrel {
namespace {

struct UsageCase {
    int virtual_key;
    int usage;
};

TEST(VirtualKeyToUsage, MapsEveryKindOfKey) {
    const UsageCase cases[] = {
        {65, 0x04}, {66, 0x05}, {90, 0x1D},        // letters
        {49, 0x1E}, {57, 0x26}, {48, 39},          // digit row, 0 after 9
        {13, 40}, {27, 41}, {8, 42}, {9, 43}, {32, 44},
        {189, 45}, {220, 49}, {666, 50}, {186, 51}, {191, 56},
        {20, 57},
        {112, 58}, {123, 69}, {124, 104}, {135, 115},  // F1, F12, F13, F24
        {44, 70}, {145, 71}, {19, 72},
        {45, 73}, {34, 78},
        {39, 79}, {38, 82},
        {144, 83}, {111, 84}, {107, 87}, {108, 88},
        {97, 89}, {105, 97}, {96, 98}, {110, 99},
        {226, 100}, {93, 101},
        {162, 224}, {91, 227}, {163, 228}, {92, 231},
        {254, 175}, {136, 136}, {139, 139},
        {173, 235}, {179, 238}, {166, 243}, {172, 241}, {181, 232}, {182, 249},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyToUsage(c.virtual_key), c.usage) << "virtual key " << c.virtual_key;
    }
}

TEST(VirtualKeyToUsage, UnknownKeysAndGenericModifiersGiveZero) {
    for (int key : {0, 1, 16, 17, 18, 140, 255, 256, 665, 667, -1, 100000}) {
        EXPECT_EQ(VirtualKeyToUsage(key), 0) << "virtual key " << key;
    }
    // Callers turn generic modifiers into their left-hand codes before converting.
    EXPECT_EQ(VirtualKeyToUsage(LeftHandModifier(16)), 225);
    EXPECT_EQ(VirtualKeyToUsage(LeftHandModifier(17)), 224);
    EXPECT_EQ(VirtualKeyToUsage(LeftHandModifier(18)), 226);
    EXPECT_EQ(LeftHandModifier(65), 65);
}

// Every media code the key table can produce must have a consumer usage, and every media code must be
// reachable from some key: a slip in either table would leave a media key silently dead.
TEST(VirtualKeyToUsage, MediaCodesAgreeWithTheConsumerTable) {
    std::set<int> produced;
    for (int key = 0; key < 256; ++key) {
        const int usage = VirtualKeyToUsage(key);
        if (IsMediaCode(usage)) {
            EXPECT_TRUE(produced.insert(usage).second) << "media code " << usage << " produced twice";
            EXPECT_TRUE(MediaCodeToConsumerUsage(usage).has_value());
        }
    }
    EXPECT_EQ(produced.size(), std::size_t(kLastMediaCode - kFirstMediaCode + 1));
}

TEST(MediaCodeToConsumerUsage, ConvertsTheMediaRangeOnly) {
    const std::pair<int, std::uint16_t> cases[] = {
        {232, 0x183}, {235, 0xE2}, {238, 0xCD}, {240, 0x18A}, {243, 0x224}, {248, 0x22A}, {249, 0x194},
    };
    for (const auto& [code, usage] : cases) EXPECT_EQ(MediaCodeToConsumerUsage(code), usage) << code;
    EXPECT_EQ(MediaCodeToConsumerUsage(VirtualKeyToUsage(179)), 0xCD);  // play/pause
    for (int code : {0, 4, 231, 250, 255}) EXPECT_FALSE(MediaCodeToConsumerUsage(code).has_value()) << code;
}

TEST(MouseCodeToButtonBit, MapsTheFiveButtons) {
    const std::pair<int, int> cases[] = {{1, 0}, {3, 1}, {2, 2}, {8, 3}, {7, 4}};
    for (const auto& [code, bit] : cases) EXPECT_EQ(MouseCodeToButtonBit(code), bit) << code;
    for (int code : {0, 4, 5, 6, 9}) EXPECT_FALSE(MouseCodeToButtonBit(code).has_value()) << code;
}

TEST(MouseVirtualKeyToButtonBit, MapsTheButtonsVirtualKeysOnly) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 2}, {5, 3}, {6, 4}};
    for (const auto& [key, bit] : cases) EXPECT_EQ(MouseVirtualKeyToButtonBit(key), bit) << key;
    for (int key : {0, 3, 7, 8, int('A')}) EXPECT_FALSE(MouseVirtualKeyToButtonBit(key).has_value()) << key;
}

struct KeypadCase {
    int virtual_key;
    int scan_code;
    bool extended;
    int expected;
};

TEST(NormalizeKeypadKey, KeypadScanCodesWinOverTheNavigationKeys) {
    const KeypadCase cases[] = {
        {36, 71, false, 103},   // Home from the keypad with Num Lock off is keypad 7
        {103, 71, false, 103},  // keypad 7 with Num Lock on stays keypad 7
        {38, 72, false, 104},
        {33, 73, false, 105},
        {37, 75, false, 100},
        {12, 76, false, 101},   // keypad 5 without Num Lock
        {39, 77, false, 102},
        {35, 79, false, 97},
        {40, 80, false, 98},
        {34, 81, false, 99},
        {45, 82, false, 96},
        {46, 83, false, 110},
        {36, 71, true, 36},     // the separate Home key is extended and stays Home
        {13, 28, true, 108},    // keypad Enter
        {13, 28, false, 13},    // main Enter
        {65, 30, false, 65},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeKeypadKey(c.virtual_key, c.scan_code, c.extended), c.expected)
            << "vk " << c.virtual_key << " scan " << c.scan_code << " extended " << c.extended;
    }
}

}  // namespace
}  // namespace tastrel
