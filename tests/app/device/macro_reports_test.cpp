/*
 * Checks, against expected bytes, what the device encoders produce for macros, built-in functions,
 * the key map, per-slot blocks and the slot table. Macro and function transfers are byte streams
 * sent behind a six-byte header: 0x00, 0x8E, chunk length, a little-endian offset and a target
 * index. The streams are cut into chunks of at most 59 payload bytes. The key map uses a 0x8D
 * header and 60-byte chunks. Slot blocks are fixed 168-byte images split into 28 feature reports,
 * and the slot table helpers pick which macro or remap slot a key occupies.
 */
#include "app/device/macro_reports.h"

#include "app/device/slot_table.h"
#include "tests/app/device/store_rows.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Row;

// Copies `count` bytes from `from` so that part of a fixed-size report can be compared with a byte
// vector; from + count must stay within N.
template <std::size_t N>
Bytes Slice(const std::array<std::uint8_t, N>& report, std::size_t from, std::size_t count) {
    return Bytes(report.begin() + from, report.begin() + from + count);
}

// A macro of `count` records, alternating press and release of A (virtual key 65), 20 ms apart.
MacroContent AlternatingMacro(int count, int play_times = 1) {
    MacroContent macro{play_times, {}};
    for (int i = 0; i < count; ++i) {
        macro.records.push_back({0, 1, i % 2 == 0 ? kRecordKeyDown : kRecordKeyUp, i, 65, 20, "A"});
    }
    return macro;
}

TEST(EncodeDelayByte, UsesTheCoarsestUnitThatFits) {
    // The low five bits count units and bits 5–6 pick the unit: 10 ms up to 310 ms (0x1F), then 50
    // ms (400 → 0x20 | 8 = 0x28), 100 ms (2000 → 0x40 | 20 = 0x54) and 1000 ms (5000 → 0x60 | 5 =
    // 0x65). Counts round down (311 → 6 × 50 → 0x26), never fall below 1 and stop at 0x7F; bit 7
    // marks a release.
    const std::pair<int, std::uint8_t> cases[] = {
        {-5, 0x01},   {0, 0x01},    {10, 0x01},    {11, 0x01},    {250, 0x19},   {310, 0x1F},
        {311, 0x26},  {400, 0x28},  {1550, 0x3F},  {1551, 0x4F},  {2000, 0x54},  {3100, 0x5F},
        {3101, 0x63}, {5000, 0x65}, {31000, 0x7F}, {31001, 0x7F}, {100000, 0x7F},
    };
    for (const auto& [delay, code] : cases) {
        EXPECT_EQ(EncodeDelayByte(delay, false), code) << delay << " ms";
        EXPECT_EQ(EncodeDelayByte(delay, true), code | 0x80) << delay << " ms released";
    }
}

// Records in a macro and the payload length each chunk header should announce, in order.
struct ChunkCase {
    int records;
    std::vector<int> lengths;
};

TEST(BuildMacroTransfer, ChunksAnnounceThreeBytesPerRecordPlusThree) {
    // The stream length is 3 × records + 3 split into 59-byte chunks: 19 records give 60 bytes, so
    // 59 then 1; 39 records give 120, so 59, 59 and 2.
    const ChunkCase cases[] = {
        {0, {3}},
        {1, {6}},
        {19, {59, 1}},
        {39, {59, 59, 2}},
        {58, {59, 59, 59, 0}},  // 177 bytes: the count says a fourth, empty chunk follows
    };
    for (const auto& c : cases) {
        const MacroContent macro = AlternatingMacro(c.records);
        const auto chunks = BuildMacroTransfer(4, &macro);
        ASSERT_EQ(chunks.size(), c.lengths.size()) << c.records << " records";
        for (std::size_t k = 0; k < chunks.size(); ++k) {
            // Each chunk carries its starting stream offset, 59 per earlier chunk, as a
            // little-endian pair after the length, followed by the index passed in.
            const std::size_t offset = 59 * k;
            EXPECT_EQ(Slice(chunks[k], 0, 6), (Bytes{0x00, 0x8E, std::uint8_t(c.lengths[k]), std::uint8_t(offset & 0xFF),
                                                     std::uint8_t(offset >> 8), 4}))
                << c.records << " records, chunk " << k;
        }
    }
}

TEST(BuildMacroTransfer, StreamCarriesRepeatCountAndThreeByteEvents) {
    MacroContent macro{3, {{0, 1, kRecordKeyDown, 0, 66, 0x1234, "B"},
                           {0, 1, 1, 1, 0, 500, "a delay record is counted but not sent"},
                           {0, 1, kRecordKeyUp, 2, 179, 40000, "play/pause"}}};
    const auto chunks = BuildMacroTransfer(0, &macro);
    ASSERT_EQ(chunks.size(), 1u);
    // The announced length counts all three records, even though the delay record's bytes do not
    // appear in the stream.
    EXPECT_EQ(chunks[0][2], 12) << "3 x (3 records + 1)";
    // Each event is a key code, then a little-endian delay whose top bit marks a press: 0x1234 ms
    // pressed gives 0x34, 0x12 | 0x80 = 0x92. 40000 ms does not fit in 15 bits and is held at
    // 0x7FFF. Virtual keys come out as other codes (66 → 0x05, 179 → 238).
    EXPECT_EQ(Slice(chunks[0], 6, 10), (Bytes{3, 3,                // repeat, record count
                                              0x05, 0x34, 0x92,    // B down, 0x1234 ms, press bit
                                              238, 0xFF, 0x7F,     // play/pause up, delay held at 0x7FFF
                                              0, 0}));
}

TEST(BuildMacroTransfer, RepeatCountIsHeldWithinOneByte) {
    // Play counts below 1 become 1, and counts above 255 become 255.
    const std::pair<int, std::uint8_t> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {99, 99}, {255, 255}, {300, 255}};
    for (const auto& [play_times, repeat] : cases) {
        const MacroContent macro = AlternatingMacro(2, play_times);
        EXPECT_EQ(BuildMacroTransfer(0, &macro)[0][6], repeat) << play_times;
    }
    // A null macro still yields one chunk: length 3, repeat 1 and zero records.
    const auto missing = BuildMacroTransfer(2, nullptr);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(Slice(missing[0], 0, 9), (Bytes{0, 0x8E, 3, 0, 0, 2, 1, 0, 0})) << "a deleted macro goes as empty";
}

TEST(BuildMacroTransfer, LongMacrosAreCutAtTheLargestCountOneByteHolds) {
    const MacroContent macro = AlternatingMacro(300);
    const auto chunks = BuildMacroTransfer(0, &macro);
    // Only 255 of the 300 records are counted, so the length is 3 × 255 + 3 = 768.
    EXPECT_EQ(chunks[0][7], 255);
    // 768 / 59 is 13 in integer division; thirteen full chunks leave one byte over, so there are
    // fourteen chunks.
    EXPECT_EQ(chunks.size(), 768u / 59 + 1);
    EXPECT_EQ(chunks.back()[2], 768 - 59 * (chunks.size() - 1));
}

TEST(BuildFunctionTransfer, SendsTheFixedKeysWithHundredMillisecondDelays) {
    // Function transfers announce 3 bytes per event with no extra 3, unlike macros: 4 events give
    // 12 and 6 give 18. Each delay is 100 ms, with the press flag in its high byte.
    EXPECT_EQ(Slice(BuildFunctionTransfer(5, 2), 0, 20),
              (Bytes{0x00, 0x8E, 12, 0, 0, 5, 0x01, 4,          //
                     0xE0, 100, 0x80, 0x06, 100, 0x80,          // Ctrl, C pressed
                     0x06, 100, 0x00, 0xE0, 100, 0x00}));       // released in reverse
    // Function 14 presses three keys and then releases them in reverse order.
    const auto six = BuildFunctionTransfer(0, 14);
    EXPECT_EQ(six[2], 18);
    EXPECT_EQ(six[7], 6);
    EXPECT_EQ(Slice(six, 8, 18), (Bytes{0xE2, 100, 0x80, 0x2C, 100, 0x80, 0x11, 100, 0x80,
                                        0x11, 100, 0x00, 0x2C, 100, 0x00, 0xE2, 100, 0x00}));
}

TEST(BuildKeyMapReports, EncodesEachAssignmentKindAtItsHardwareIndex) {
    // Each hardware index takes two bytes. A key row writes its usage then 0x20, and a disabled
    // row writes 0x00, 0x20. A macro or built-in function row writes its macro index then 0x40.
    // Rows that cannot be sent leave 0x00, 0x00.
    const std::vector<KeyAssignmentRecord> rows = {
        Row(10, kAssignmentKey, 0x2C),
        Row(11, kAssignmentDisabled, 1),
        Row(12, kAssignmentMacro, 7),
        Row(13, kAssignmentBuiltinFunction, 3),
        Row(14, kAssignmentMacro, 8),  // its transfer failed
        Row(15, 8, 4),                     // launch: the PC's business
        Row(16, kAssignmentKey, 0x04),     // no hardware index
        Row(17, kAssignmentKey, 0x05),     // index 109, the last sent
        Row(18, kAssignmentKey, 0x06),     // index past the table
    };
    const KeyIndexMap hardware = {{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {17, 109}, {18, 500}};
    // Macro indices are looked up by key code, not by macro value; key 14 has none, which is how a
    // failed macro transfer shows.
    const KeyIndexMap macro_indices = {{12, 0}, {13, 1}};

    const auto chunks = BuildKeyMapReports(rows, hardware, macro_indices);

    ASSERT_EQ(chunks.size(), 4u);
    // 110 indices × 2 bytes = 220 bytes: three chunks of 60 and one of 40. Index 500 is dropped
    // rather than growing the table.
    const int lengths[] = {60, 60, 60, 40};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Slice(chunks[k], 0, 5), (Bytes{0, 0x8D, std::uint8_t(lengths[k]), std::uint8_t(60 * k), 0}));
    }
    EXPECT_EQ(Slice(chunks[0], 5, 12), (Bytes{0x2C, 0x20, 0x00, 0x20, 0x00, 0x40, 0x01, 0x40, 0x00, 0x00, 0x00, 0x00}));
    // Index 109 sits at payload byte 218, which is byte 38 of the fourth chunk after its five-byte
    // header.
    EXPECT_EQ(Slice(chunks[3], 5 + 218 - 180, 2), (Bytes{0x05, 0x20}));
}

TEST(SlotKindOfAssignment, OnlyKeyboardMeaningfulValuesTakeSlots) {
    // Assignment values 1, 2, 5 and 6 need a remap slot, 3 and 7 need a macro slot, and the rest
    // need none.
    const std::pair<int, SlotKind> cases[] = {
        {0, SlotKind::None},  {1, SlotKind::Remap}, {2, SlotKind::Remap}, {3, SlotKind::Macro},
        {5, SlotKind::Remap}, {6, SlotKind::Remap}, {7, SlotKind::Macro}, {8, SlotKind::None},
        {9, SlotKind::None},  {10, SlotKind::None}, {11, SlotKind::None}, {12, SlotKind::None},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(SlotKindOfAssignment(type), kind) << type;
}

TEST(BuildSlotBlock, MacroBlockCarriesKeyRepeatAndTwoByteEvents) {
    MacroContents macros;
    macros[7] = MacroContent{300, {{0, 7, kRecordKeyDown, 0, 65, 250, "A"},
                                   {0, 7, kRecordKeyUp, 1, 65, 2000, "A"},
                                   {0, 7, kRecordKeyDown, 2, 13, 5, "Enter"}}};
    const auto block = BuildSlotBlock(4, Row(0x2A, kAssignmentMacro, 7), macros);
    // A macro block is 0x01, the slot, the trigger key, the repeat count (300 held to 255), then
    // two bytes per event: the key code and EncodeDelayByte's byte. For example, 0xD4 is 2000 ms
    // released. No record count is sent.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 12),
              (Bytes{0x01, 4, 0x2A, 255, 0x04, 0x19, 0x04, 0xD4, 0x28, 0x01, 0, 0}));
    EXPECT_TRUE(std::all_of(block.begin() + 12, block.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(BuildSlotBlock, FunctionBlockUsesTenMillisecondDelays) {
    const auto block = BuildSlotBlock(13, Row(0x33, kAssignmentBuiltinFunction, 1), {});
    // Built-in function 1 presses two keys and releases them in reverse. Every delay is 0x01, one
    // 10 ms unit, with 0x80 set on the releases.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 14),
              (Bytes{0x01, 13, 0x33, 0x01, 0xE0, 0x01, 0x04, 0x01, 0x04, 0x81, 0xE0, 0x81, 0, 0}));
}

TEST(BuildSlotBlock, OtherRowsAndMissingMacrosFreeTheSlot) {
    const KeyAssignmentRecord rows[] = {
        Row(0x2A, 0, 0),
        Row(0x2A, kAssignmentKey, 4),
        Row(0x2A, kAssignmentMacro, 99),
    };
    for (const auto& row : rows) {
        // A row that is neither a macro nor a function, or that names a macro missing from
        // `macros`, yields a zero block that keeps only the header byte and the slot number.
        SlotBlock expected{};
        expected[0] = 1;
        expected[1] = 6;
        EXPECT_EQ(BuildSlotBlock(6, row, {}), expected) << "type " << row.macro_type;
    }
}

TEST(BuildSlotBlock, AtMost82EventsFit) {
    MacroContents macros;
    macros[1] = AlternatingMacro(90);
    const auto block = BuildSlotBlock(1, Row(5, kAssignmentMacro, 1), macros);
    // Four header bytes plus 82 two-byte events fill the 168 bytes. Event 82 has index 81, which
    // is odd, so it is a key-up, and 20 ms codes as 0x02 | 0x80.
    EXPECT_EQ(block[166], 0x04);
    EXPECT_EQ(block[167], 0x82) << "event 82 is a release of A after 20 ms";
}

TEST(SplitSlotBlock, TwentyEightReportsOfSixBytes) {
    SlotBlock block;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i);
    const auto reports = SplitSlotBlock(block);
    // Each report is id 7, then a marker (0xF1 on the first report, 0x00 after), then the next six
    // block bytes; 28 × 6 = 168.
    EXPECT_EQ(reports[0], (FeatureReport{7, 0xF1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(reports[1], (FeatureReport{7, 0x00, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(reports[27], (FeatureReport{7, 0x00, 162, 163, 164, 165, 166, 167}));
}

TEST(BuildRemapSlotReport, MapsOrFrees) {
    EXPECT_EQ(BuildRemapSlotReport(3, 0x2A, 0x05), (FeatureReport{7, 0xFA, 1, 3, 0x2A, 1, 0x05, 1}));
    // A target of 0 frees the slot and writes 0 for the key as well.
    EXPECT_EQ(BuildRemapSlotReport(3, 0x2A, 0), (FeatureReport{7, 0xFA, 1, 3, 0, 1, 0, 1}));
    EXPECT_EQ(BuildRemapSlotReport(10, 0, 0), (FeatureReport{7, 0xFA, 1, 10, 0, 1, 0, 1}));
}

TEST(SlotTable, ChoosesTheHeldSlotThenTheFirstFreeThenSlotOne) {
    // Macro slots sit at indices 1–13 and remap slot n at index 13 + n, as the assignments below
    // use them.
    SlotTable table{};
    table[1] = 0x10;  // macro slot 1
    table[3] = 0x2A;  // macro slot 3
    table[14] = 0x2A; // remap slot 1
    EXPECT_EQ(MacroSlotKey(table, 3), 0x2A);
    EXPECT_EQ(RemapSlotKey(table, 1), 0x2A);
    EXPECT_EQ(FindMacroSlot(table, 0x2A), 3);
    EXPECT_EQ(FindRemapSlot(table, 0x2A), 1);
    EXPECT_EQ(FindMacroSlot(table, 0), std::nullopt) << "key 0 marks free slots, it holds none";
    EXPECT_EQ(ChooseMacroSlot(table, 0x2A), 3);
    // 0x33 holds no slot, so the first free one is chosen: macro slot 2, and remap slot 2 because
    // remap slot 1 is taken.
    EXPECT_EQ(ChooseMacroSlot(table, 0x33), 2);
    EXPECT_EQ(ChooseRemapSlot(table, 0x33), 2);

    for (int slot = 1; slot <= 13; ++slot) table[slot] = std::uint8_t(0x40 + slot);
    // With no macro slot free and none holding the key, slot 1 is reused; a key already placed
    // keeps its own slot (0x45 at 5).
    EXPECT_EQ(ChooseMacroSlot(table, 0x33), 1) << "every macro slot taken by other keys";
    EXPECT_EQ(ChooseMacroSlot(table, 0x45), 5);
}

}  // namespace
}  // namespace tastrel
