/*
 * Tests the trigger table and key notification formats. BuildTriggerTable writes four bytes per
 * code (low byte, high byte, 7, and 2 for withheld), at most 256 entries. WithheldKeyCodes reads
 * back the codes whose entry carries the withheld flag. A key notification is four bytes: code
 * low, code high, a third byte, and a pressed flag in bit 0.
 */
#include "app/keys/trigger_table.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tastrel {
namespace {

TEST(TriggerTable, EntriesHoldCodeKindAndWithheldFlag) {
    const std::vector<int> codes = {0x41, 0x1A0};
    const TriggerTable table = BuildTriggerTable(codes);
    // 0x1A0 splits into A0 and 01; a 0 follows the last entry.
    EXPECT_EQ((std::vector<int>(table.begin(), table.begin() + 9)),
              (std::vector<int>{0x41, 0x00, 7, 0x02, 0xA0, 0x01, 7, 0x02, 0}));
    EXPECT_EQ(WithheldKeyCodes(table), codes);
}

TEST(TriggerTable, OnlyTheFirst256KeysAreEntered) {
    std::vector<int> codes(300);
    std::iota(codes.begin(), codes.end(), 1);
    const TriggerTable table = BuildTriggerTable(codes);
    const std::vector<int> entered = WithheldKeyCodes(table);
    ASSERT_EQ(entered.size(), 256u);
    // Codes 1 to 300 go in, and only the first 256 are entered, ending at 256.
    EXPECT_EQ(entered.back(), 256);
}

TEST(TriggerTable, EmptyOrClearingTablesWithholdNothing) {
    EXPECT_TRUE(WithheldKeyCodes(BuildTriggerTable({})).empty());
    const std::array<std::uint8_t, kClearTriggerTableSize> clear{};
    EXPECT_TRUE(WithheldKeyCodes(clear).empty());
    // An entry without the withheld flag, and a short tail, are skipped.
    const std::uint8_t odd[] = {0x41, 0, 7, 0, 0x42, 0, 7, 2, 0x43, 0};
    // 0x41 has flag 0 and is skipped, and 0x43 has only two bytes left, so only 0x42 is read.
    EXPECT_EQ(WithheldKeyCodes(odd), std::vector<int>{0x42});
}

TEST(KeyNotification, RoundTripsThroughItsFourBytes) {
    const KeyNotification press{0x1A4, 7, true};
    const auto bytes = EncodeKeyNotification(press);
    // 0x1A4 encodes as A4 01, then the 7, then 1 for pressed.
    EXPECT_EQ((std::vector<int>(bytes.begin(), bytes.end())), (std::vector<int>{0xA4, 0x01, 7, 1}));
    EXPECT_EQ(DecodeKeyNotification(bytes), press);
    const std::array<std::uint8_t, 4> release = {0x41, 0, 0, 0xFE};  // only bit 0 says pressed
    EXPECT_EQ(DecodeKeyNotification(release), (KeyNotification{0x41, 0, false}));
}

}  // namespace
}  // namespace tastrel
