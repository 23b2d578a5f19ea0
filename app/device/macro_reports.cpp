/*
 * Builds the byte reports that carry key assignments, macros and built-in functions to the
 * keyboard, in two command families. For the output family, BuildMacroTransfer and
 * BuildFunctionTransfer pack events into 0x8E reports addressed by an index, and
 * BuildKeyMapReports fills a two-byte-per-key buffer that ChunkTransfer cuts into 0x8D reports;
 * the key map points keys at indices that the caller supplies in `macro_indices`. For the feature
 * family, BuildSlotBlock fills one 168-byte slot block, SplitSlotBlock cuts it into 28 feature
 * reports, and BuildRemapSlotReport builds the single report for a remap slot. EncodeDelayByte,
 * ClampPlayTimes and SlotKindOfAssignment are the shared rules both families rely on.
 */
#include "app/device/macro_reports.h"

#include "app/keys/builtin_functions.h"
#include "app/device/report_chunks.h"
#include "app/keys/key_codes.h"

#include <algorithm>

namespace tastrel {
namespace {

// 0x8E carries 59 stream bytes per chunk; its byte 5 is the macro index.
constexpr std::size_t kMacroChunkPayload = 59;
// The stream starts at report byte 6, after [id][command][length][offset lo][offset hi][index],
// and 6 + 59 = 65 fills an output report exactly.
constexpr std::size_t kMacroChunkHeader = 6;
// 0x8E events: [usage][delay bits 0-7][delay bits 8-14, bit 7 set for a press].
constexpr int kMaxOutputDelayMs = 0x7FFF;
// Built-in function events get a fixed delay in each family: 100 ms as a raw output delay, and 10
// ms in the feature family, where EncodeDelayByte turns 10 into 0x01, or 0x81 for a release.
constexpr int kFunctionDelayOutputMs = 100;
constexpr int kFunctionDelaySlotMs = 10;

// 0x8D: two bytes per hardware index; four chunks send the first 220.
constexpr std::size_t kKeyMapBufferSize = 360;
// Three chunks of 60 bytes plus a last chunk announcing 40 give 220 bytes, which covers hardware
// indices 0..109.
constexpr int kKeyMapChunks = 4;
constexpr int kKeyMapLastLength = 40;
// The second byte of a key's pair says how to read the first: 0x20 means a usage (0 when
// disabled), 0x40 means a macro index, and 0 keeps the keyboard's default.
constexpr std::uint8_t kKeyMapRemapped = 0x20;
constexpr std::uint8_t kKeyMapMacro = 0x40;

// A slot block opens with [1][slot][key][repeat]; each feature report carries 6 block bytes after
// its 2-byte header, and 28 × 6 = 168 covers the whole block.
constexpr std::size_t kSlotBlockHeader = 4;
constexpr std::size_t kSlotBlockReportBytes = 6;

// One delay range of the feature family: delays up to `up_to_ms` are counted in units of
// `unit_ms`, and `bits` holds the unit code for bits 6-5.
struct DelayUnit {
    int up_to_ms;
    int unit_ms;
    std::uint8_t bits;
};

// The coarsest units cover the longest delays; each range keeps the count within five bits.
constexpr DelayUnit kDelayUnits[] = {
    {310, 10, 0x00},
    {1550, 50, 0x20},
    {3100, 100, 0x40},
    {kMaxDelayMs, 1000, 0x60},
};

// Only key presses and releases become events; both families skip every other record type.
bool IsKeyRecord(const MacroEventRecord& record) {
    return record.type == kRecordKeyDown || record.type == kRecordKeyUp;
}

// Record values are virtual keys, converted to HID usages and cut to one byte.
std::uint8_t UsageOfRecord(const MacroEventRecord& record) {
    return static_cast<std::uint8_t>(VirtualKeyToUsage(record.value));
}

// Writes one three-byte output event. Clamping the delay to 0x7FFF keeps bits 8-14 clear of the
// press flag in bit 7. For example, a 300 ms press gives 0x2C and then 0x81.
void AppendOutputEvent(std::vector<std::uint8_t>& stream, std::uint8_t usage, int delay_ms, bool pressed) {
    const int delay = std::clamp(delay_ms, 0, kMaxOutputDelayMs);
    stream.push_back(usage);
    stream.push_back(static_cast<std::uint8_t>(delay & 0xFF));
    stream.push_back(static_cast<std::uint8_t>((delay >> 8) | (pressed ? 0x80 : 0x00)));
}

}  // namespace

// Picks the first range whose bound covers the delay and divides by its unit, which truncates the
// count. For example, 1200 ms passes 310 and fits 1550, giving 0x20 | 24 = 0x38, or 0xB8 for a
// release. Delays of 10 ms or less, including zero and negative ones, give 0x01, and anything
// above 31000 ms is treated as 31000.
std::uint8_t EncodeDelayByte(int delay_ms, bool release) {
    const int delay = std::min(delay_ms, kMaxDelayMs);
    std::uint8_t code = 0x01;  // ten milliseconds and less
    if (delay > 10) {
        for (const DelayUnit& unit : kDelayUnits) {
            if (delay <= unit.up_to_ms) {
                code = static_cast<std::uint8_t>(unit.bits | (delay / unit.unit_ms));
                break;
            }
        }
    }
    return release ? static_cast<std::uint8_t>(code | 0x80) : code;
}

// Zero or a negative count becomes 1, and anything above 255 becomes 255.
int ClampPlayTimes(int play_times) {
    return std::clamp(play_times, 1, kMaxPlayTimes);
}

// Macros and built-in functions share the macro/function slots, while disabled keys, key remaps,
// mouse buttons and keyboard functions use remap slots.
SlotKind SlotKindOfAssignment(int macro_type) {
    switch (macro_type) {
        case kAssignmentMacro:
        case kAssignmentBuiltinFunction: return SlotKind::Macro;
        case kAssignmentDisabled:
        case kAssignmentKey:
        case kAssignmentMouseButton:
        case kAssignmentKeyboardFunction: return SlotKind::Remap;
        default: return SlotKind::None;
    }
}

// Each chunk carries 59 stream bytes at its offset, and the last one announces only the remainder
// of `total`. For example, 20 records give total 63 and 63 / 59 + 1 = 2 chunks: the first has
// length 59 at offset 0, and the second has length 4 at offset 59.
std::vector<OutputReport> BuildMacroTransfer(int index, const MacroContent* macro) {
    // The record count travels in one byte; a longer macro is cut rather than announced with a count
    // that wrapped around.
    const std::size_t record_count =
        macro ? std::min<std::size_t>(macro->records.size(), kMaxOutputMacroRecords) : 0;
    const std::size_t total = 3 * (record_count + 1);
    const std::size_t chunk_count = total / kMacroChunkPayload + 1;

    std::vector<std::uint8_t> stream;
    stream.reserve(chunk_count * kMacroChunkPayload);
    // A null macro is sent with repeat 1 and count 0, so it becomes one chunk announcing 3 bytes.
    stream.push_back(static_cast<std::uint8_t>(ClampPlayTimes(macro ? macro->play_times : 1)));
    stream.push_back(static_cast<std::uint8_t>(record_count));
    for (std::size_t i = 0; i < record_count; ++i) {
        const MacroEventRecord& record = macro->records[i];
        if (!IsKeyRecord(record)) continue;
        AppendOutputEvent(stream, UsageOfRecord(record), record.delay_time, record.type == kRecordKeyDown);
    }
    // Zero-padding to whole chunks lets the copy at the end of each chunk always read 59 bytes. It
    // also fills in for skipped non-key records.
    stream.resize(chunk_count * kMacroChunkPayload, 0);

    std::vector<OutputReport> chunks;
    for (std::size_t k = 0; k < chunk_count; ++k) {
        const std::size_t offset = k * kMacroChunkPayload;
        OutputReport report{};
        report[0] = kOutputReportId;
        report[1] = kCmdMacroTransfer;
        report[2] = static_cast<std::uint8_t>(k + 1 == chunk_count ? total - offset : kMacroChunkPayload);
        // The offset is little-endian across bytes 3 and 4.
        report[3] = static_cast<std::uint8_t>(offset & 0xFF);
        report[4] = static_cast<std::uint8_t>(offset >> 8);
        report[5] = static_cast<std::uint8_t>(index);
        std::copy_n(stream.begin() + offset, kMacroChunkPayload, report.begin() + kMacroChunkHeader);
        chunks.push_back(report);
    }
    return chunks;
}

// Builds a single report with repeat 1, offset 0 and 100 ms between events. Unlike a macro, its
// length byte counts only the 3n event bytes.
OutputReport BuildFunctionTransfer(int index, int function_value) {
    const auto events = BuiltinFunctionEvents(function_value);
    std::vector<std::uint8_t> body = {0x01, static_cast<std::uint8_t>(events.size())};
    for (const FunctionKeyEvent& event : events) {
        AppendOutputEvent(body, event.usage, kFunctionDelayOutputMs, event.pressed);
    }
    OutputReport report{};
    report[0] = kOutputReportId;
    report[1] = kCmdMacroTransfer;
    report[2] = static_cast<std::uint8_t>(3 * events.size());
    report[5] = static_cast<std::uint8_t>(index);
    std::copy(body.begin(), body.end(), report.begin() + kMacroChunkHeader);
    return report;
}

// Each row with a known hardware index writes its pair at byte 2 × index, and pairs no row touches
// stay 0/0. If two rows map to the same index, the later one wins. For example, index 5 remapped
// to usage 0x04 sets bytes 10 and 11 to 0x04 and 0x20.
std::vector<OutputReport> BuildKeyMapReports(std::span<const KeyAssignmentRecord> rows,
                                             const KeyIndexMap& hardware_indices,
                                             const KeyIndexMap& macro_indices) {
    std::array<std::uint8_t, kKeyMapBufferSize> key_map{};
    for (const KeyAssignmentRecord& row : rows) {
        const auto hardware = hardware_indices.find(row.key_code);
        if (hardware == hardware_indices.end()) continue;
        const std::size_t at = 2 * static_cast<std::size_t>(hardware->second);
        // Negative indices, and indices whose pair would fall past the 360-byte buffer, are
        // skipped.
        if (hardware->second < 0 || at + 1 >= key_map.size()) continue;

        std::uint8_t value = 0x00;
        std::uint8_t kind = 0x00;  // the keyboard's own meaning
        const auto macro_index = macro_indices.find(row.key_code);
        if (row.macro_type == kAssignmentKey) {
            value = static_cast<std::uint8_t>(row.macro_value);
            kind = kKeyMapRemapped;
        } else if (row.macro_type == kAssignmentDisabled) {
            kind = kKeyMapRemapped;
        } else if (SlotKindOfAssignment(row.macro_type) == SlotKind::Macro && macro_index != macro_indices.end()) {
            value = static_cast<std::uint8_t>(macro_index->second);
            kind = kKeyMapMacro;
        }
        key_map[at] = value;
        key_map[at + 1] = kind;
    }
    return ChunkTransfer(kCmdKeyMap, key_map, kKeyMapChunks, kKeyMapLastLength);
}

// Events start at byte 4 as [usage, delay byte] pairs, so (168 − 4) / 2 = 82 of them fit. Any
// other assignment type, or a missing macro, leaves key and repeat at 0, which frees the slot.
SlotBlock BuildSlotBlock(int slot, const KeyAssignmentRecord& row, const MacroContents& macros) {
    SlotBlock block{};
    block[0] = 0x01;
    block[1] = static_cast<std::uint8_t>(slot);
    std::size_t at = kSlotBlockHeader;
    auto append = [&](std::uint8_t usage, std::uint8_t delay) {
        if (at + 2 > block.size()) return;  // 82 events fit; later ones are not sent
        block[at++] = usage;
        block[at++] = delay;
    };

    if (row.macro_type == kAssignmentBuiltinFunction) {
        // The key code is cut to one byte, the same form the slot table stores.
        block[2] = static_cast<std::uint8_t>(row.key_code);
        block[3] = 0x01;
        for (const FunctionKeyEvent& event : BuiltinFunctionEvents(row.macro_value)) {
            append(event.usage, EncodeDelayByte(kFunctionDelaySlotMs, !event.pressed));
        }
    } else if (row.macro_type == kAssignmentMacro) {
        const auto macro = macros.find(row.macro_value);
        if (macro == macros.end()) return block;
        block[2] = static_cast<std::uint8_t>(row.key_code);
        block[3] = static_cast<std::uint8_t>(ClampPlayTimes(macro->second.play_times));
        for (const MacroEventRecord& record : macro->second.records) {
            if (!IsKeyRecord(record)) continue;
            // The release flag comes from the record type: key-up records set bit 7 of the delay
            // byte.
            append(UsageOfRecord(record), EncodeDelayByte(record.delay_time, record.type == kRecordKeyUp));
        }
    }
    return block;
}

// Report i copies block bytes 6i..6i+5; only report 0 carries the 0xF1 command, and the other 27
// send 0 in that position.
std::array<FeatureReport, kSlotBlockReports> SplitSlotBlock(const SlotBlock& block) {
    std::array<FeatureReport, kSlotBlockReports> reports{};
    for (std::size_t i = 0; i < kSlotBlockReports; ++i) {
        FeatureReport& report = reports[i];
        report[0] = kFeatureReportId;
        report[1] = i == 0 ? kCmdSlotBlock : 0x00;
        std::copy_n(block.begin() + i * kSlotBlockReportBytes, kSlotBlockReportBytes, report.begin() + 2);
    }
    return reports;
}

// A value below 1 sends key and value as 0, which frees the slot. Otherwise both are cut to one
// byte.
FeatureReport BuildRemapSlotReport(int slot, int key_code, int value) {
    const bool frees = value < 1;
    return FeatureReport{kFeatureReportId,
                         kCmdRemapSlot,
                         0x01,
                         static_cast<std::uint8_t>(slot),
                         static_cast<std::uint8_t>(frees ? 0 : key_code),
                         0x01,
                         static_cast<std::uint8_t>(frees ? 0 : value),
                         0x01};
}

}  // namespace tastrel
