#pragma once
// Reports that move key assignments, macros and built-in functions into the keyboard.
//  - Output family (types up to 200): macros and functions by index (0x8E), then a key map that points
//    keys at those indices or at other usages (0x8D). Keys are addressed by hardware index.
//  - Feature family (201..299): a 168-byte block per macro/function slot (0xF1) and one report per
//    remap slot (0xFA). Keys are addressed by their one-byte key code.

#include "app/device/report_types.h"
#include "app/keys/assignment_types.h"
#include "app/store/store_records.h"

#include <array>
#include <map>
#include <span>
#include <vector>

namespace tastrel {

// One macro as the transfers need it: its repeat count and its records in record_index order.
struct MacroContent {
    int play_times = 0;
    std::vector<MacroEventRecord> records;
};
using MacroContents = std::map<int, MacroContent>;  // by macro id

// key code -> index (hardware index of the key, or the index its macro went to).
using KeyIndexMap = std::map<int, int>;

inline constexpr int kMaxDelayMs = 31000;
// Repeat counts and record counts travel in one byte.
inline constexpr int kMaxPlayTimes = 255;
inline constexpr int kMaxOutputMacroRecords = 255;

// Delay byte of the feature family: bit 7 release, bits 6-5 unit (10, 50, 100, 1000 ms), bits 4-0 count.
std::uint8_t EncodeDelayByte(int delay_ms, bool release);

// The repeat count the keyboard is given: 1..255, 1 for none.
int ClampPlayTimes(int play_times);

// Whether an assignment type occupies a macro/function slot, a remap slot, or nothing in the feature
// family. Launch, web, paste-text and profile assignments are carried out by the PC alone: their values
// are row ids, which the keyboard would take for usages.
enum class SlotKind { Macro, Remap, None };
SlotKind SlotKindOfAssignment(int macro_type);

// --- Output family -----------------------------------------------------------------------------------

// The 0x8E chunks of one macro: [0][8E][length][offset lo][offset hi][index][59 stream bytes]. The
// stream is [repeat][record count][3-byte events] and announces 3 × (records + 1) bytes in all.
// `macro` is null when the macro no longer exists (sent as an empty macro).
std::vector<OutputReport> BuildMacroTransfer(int index, const MacroContent* macro);

// The single 0x8E report of a built-in function: [0][8E][3n][0][0][index][1][n][n events].
OutputReport BuildFunctionTransfer(int index, int function_value);

// The four 0x8D chunks of the key map: two bytes per hardware index, 220 bytes (110 keys) sent.
// Keys with a macro or function use the index `macro_indices` gives them; one without (its transfer
// failed) keeps the keyboard's default.
std::vector<OutputReport> BuildKeyMapReports(std::span<const KeyAssignmentRecord> rows,
                                             const KeyIndexMap& hardware_indices,
                                             const KeyIndexMap& macro_indices);

// --- Feature family ----------------------------------------------------------------------------------

inline constexpr std::size_t kSlotBlockSize = 168;
inline constexpr std::size_t kSlotBlockReports = 28;
using SlotBlock = std::array<std::uint8_t, kSlotBlockSize>;

// [1][slot][key][repeat][usage, delay byte]... for a macro (type 3) or function (type 7) row; any
// other row, or a macro that no longer exists, gives [1][slot][0...], which frees the slot.
SlotBlock BuildSlotBlock(int slot, const KeyAssignmentRecord& row, const MacroContents& macros);
// Report i: [07][F1 for i = 0, else 00][block bytes 6i..6i+5].
std::array<FeatureReport, kSlotBlockReports> SplitSlotBlock(const SlotBlock& block);

// [07 FA 01 slot key 01 value 01]; a value below 1 frees the slot (key and value sent as 0).
FeatureReport BuildRemapSlotReport(int slot, int key_code, int value);

}  // namespace tastrel
