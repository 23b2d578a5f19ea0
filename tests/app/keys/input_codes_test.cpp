/*
 * Tests the tables between layout virtual keys, Linux input codes, keyboard and consumer usages
 * and scan codes. Pairs are checked in both directions where the mapping is one-to-one. Generic
 * modifiers and keys that share a code map to one side only. Unknown values give zero, and scan
 * codes with their extended flag feed the keypad rule that tells keypad keys from navigation keys.
 */
#include "app/keys/input_codes.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "app/keys/key_codes.h"

namespace tastrel {
namespace {

struct PhysicalKey {
    int virtual_key;
    int input_code;
};

// Layout key codes as the layout files write them, and the keys the kernel reports for them.
TEST(InputCodes, VirtualKeysNameThePhysicalKeysBothWays) {
    // Each pair is checked both ways, so each of these input codes maps back to exactly this
    // virtual key.
    const PhysicalKey cases[] = {
        {'A', KEY_A}, {'Q', KEY_Q}, {'0', KEY_0}, {13, KEY_ENTER}, {27, KEY_ESC}, {186, KEY_SEMICOLON},
        {220, KEY_BACKSLASH}, {226, KEY_102ND}, {112, KEY_F1}, {123, KEY_F12}, {135, KEY_F24},
        {33, KEY_PAGEUP}, {38, KEY_UP}, {46, KEY_DELETE}, {96, KEY_KP0}, {103, KEY_KP7}, {108, KEY_KPENTER},
        {110, KEY_KPDOT}, {160, KEY_LEFTSHIFT}, {165, KEY_RIGHTALT}, {91, KEY_LEFTMETA}, {93, KEY_COMPOSE},
        {173, KEY_MUTE}, {174, KEY_VOLUMEDOWN}, {179, KEY_PLAYPAUSE}, {168, KEY_REFRESH}, {181, KEY_CONFIG},
        {183, KEY_CALC},
    };
    for (const auto& [key, code] : cases) {
        EXPECT_EQ(VirtualKeyToInputCode(key), code) << "virtual key " << key;
        EXPECT_EQ(InputCodeToVirtualKey(code), key) << "input code " << code;
    }
}

// Generic Shift (16) maps to the left Shift key, but that key maps back to 160, not 16, so the
// round trip is not the identity. The same holds for the non-US hash key, which shares
// KEY_BACKSLASH with 220.
TEST(InputCodes, GenericModifiersAndSharedKeysMapToOneSide) {
    EXPECT_EQ(VirtualKeyToInputCode(16), KEY_LEFTSHIFT);
    EXPECT_EQ(VirtualKeyToInputCode(17), KEY_LEFTCTRL);
    EXPECT_EQ(InputCodeToVirtualKey(KEY_LEFTSHIFT), 160);
    EXPECT_EQ(VirtualKeyToInputCode(kVkNonUsHash), KEY_BACKSLASH);
    EXPECT_EQ(InputCodeToVirtualKey(KEY_BACKSLASH), 220);
}

TEST(InputCodes, UnknownValuesGiveZero) {
    // Zero, negative and unlisted virtual keys all give zero.
    for (int key : {0, 7, 255, 665, -3}) EXPECT_EQ(VirtualKeyToInputCode(key), 0) << key;
    // Codes below range, above KEY_MAX, and KEY_POWER, which has no virtual key, all give zero.
    for (int code : {0, -1, KEY_MAX + 1, KEY_POWER}) EXPECT_EQ(InputCodeToVirtualKey(code), 0) << code;
    EXPECT_EQ(UsageToInputCode(0), 0);
    // 300 lies beyond the 0 to 255 usage range.
    EXPECT_EQ(UsageToInputCode(300), 0);
    EXPECT_EQ(ConsumerUsageToInputCode(0x123), 0);
}

// Every keyboard usage a virtual key can produce reaches a real key, so nothing typed is lost.
TEST(InputCodes, EveryUsageOfTheKeyTableHasAKey) {
    // Virtual keys 1 to 254 are walked through the usage table, and every nonzero usage must also
    // have an input code.
    for (int key = 1; key <= 254; ++key) {
        const int usage = VirtualKeyToUsage(key);
        if (usage == 0 || usage == 175) continue;  // 175 has no key on Linux
        EXPECT_NE(VirtualKeyToInputCode(key), 0) << "virtual key " << key << " usage " << usage;
    }
}

// Scan codes that the keypad shares with the navigation cluster differ only in the extended flag.
// KEY_KP7 is 71 without it and normalizes to 103, while KEY_HOME is 71 with it and stays 36. Num
// Lock and Pause share 0x45 the other way round.
TEST(InputCodes, ScanCodesFeedTheKeypadRules) {
    struct ScanCase {
        int input_code;
        ScanCode scan;
        int normalized_key;  // what the recorder's keypad rule makes of the key's virtual key
    };
    const ScanCase cases[] = {
        {KEY_KP7, {71, false}, 103},      {KEY_HOME, {71, true}, 36},     {KEY_KPDOT, {83, false}, 110},
        {KEY_DELETE, {83, true}, 46},     {KEY_KPENTER, {28, true}, 108}, {KEY_ENTER, {28, false}, 13},
        {KEY_NUMLOCK, {0x45, true}, 144}, {KEY_PAUSE, {0x45, false}, 19}, {KEY_A, {30, false}, 65},
    };
    for (const auto& c : cases) {
        const ScanCode scan = InputCodeToScanCode(c.input_code);
        EXPECT_EQ(scan, c.scan) << "input code " << c.input_code;
        // Follows the recorder's path: input code to virtual key, then normalized with the scan
        // code and its flag.
        EXPECT_EQ(NormalizeKeypadKey(InputCodeToVirtualKey(c.input_code), scan.code, scan.extended), c.normalized_key)
            << "input code " << c.input_code;
    }
}

}  // namespace
}  // namespace tastrel
