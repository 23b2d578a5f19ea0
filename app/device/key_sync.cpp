/*
 * Turns key assignment rows into report sequences for the two command families. The output family
 * sends macros and functions under consecutive indices through WriteReport, then a key map built
 * from those indices. The feature family first reads the slot table with QuerySlotTable, then
 * writes or frees macro slot blocks and remap slots with paced feature reports. The pauses here
 * come on top of the manager's own pacing and retries.
 */
#include "app/device/key_sync.h"

#include "app/device/slot_table.h"

namespace tastrel {
namespace {

constexpr int kMacroPauseMs = 10;
constexpr int kMacroChunkPauseMs = 100;
constexpr int kKeyMapPauseMs = 20;
constexpr int kKeyMapChunkPauseMs = 10;
constexpr int kSlotTableSettleMs = 100;
constexpr int kSlotPauseMs = 16;

// The 28 reports of a slot block, each after the feature pacing.
bool SendSlotBlock(HidDeviceManager& manager, const SlotBlock& block) {
    bool all_sent = true;
    for (const FeatureReport& report : SplitSlotBlock(block)) {
        // The send comes before the && so every report is attempted even after one fails; all_sent
        // only records the failure.
        all_sent = manager.SendFeature(report, true) && all_sent;
    }
    return all_sent;
}

bool SendRemapSlot(HidDeviceManager& manager, int slot, int key_code, int value) {
    return manager.SendFeature(BuildRemapSlotReport(slot, key_code, value), true);
}

bool FreeMacroSlot(HidDeviceManager& manager, int slot) {
    // Freeing writes an empty record with empty macro contents over the slot.
    return SendSlotBlock(manager, BuildSlotBlock(slot, KeyAssignmentRecord{}, MacroContents{}));
}

bool FreeRemapSlot(HidDeviceManager& manager, int slot) {
    // Key code 0 marks the slot empty, which is what the MacroSlotKey/RemapSlotKey == 0 checks
    // below treat as unused.
    return SendRemapSlot(manager, slot, 0, 0);
}

}  // namespace

OutputKeySyncResult SyncKeysOutputFamily(HidDeviceManager& manager, Sleeper& sleeper,
                                         std::span<const KeyAssignmentRecord> rows, const MacroContents& macros,
                                         const KeyIndexMap& hardware_indices) {
    OutputKeySyncResult result;
    // One counter is shared by macro and function rows. With two macro rows and one function row,
    // the macros get 0 and 1 and the function gets 2.
    int index = 0;
    bool transfer_ok = true;
    for (const KeyAssignmentRecord& row : rows) {
        if (row.macro_type != kAssignmentMacro) continue;
        const auto macro = macros.find(row.macro_value);
        // A macro row whose value is missing from `macros` is still transferred, with null
        // contents, so it keeps its place in the index sequence.
        const auto chunks = BuildMacroTransfer(index, macro == macros.end() ? nullptr : &macro->second);
        sleeper.SleepMs(kMacroPauseMs);
        for (const OutputReport& chunk : chunks) {
            sleeper.SleepMs(kMacroChunkPauseMs);
            if (!manager.WriteReport(chunk)) {
                transfer_ok = false;
                // A failed chunk ends this macro and the whole loop. The row gets no index, so the
                // key map leaves that key at its default, and the function transfers are skipped
                // too.
                break;
            }
        }
        if (!transfer_ok) break;
        result.macro_indices[row.key_code] = index++;
    }
    bool all_sent = transfer_ok;
    if (transfer_ok) {
        for (const KeyAssignmentRecord& row : rows) {
            if (row.macro_type != kAssignmentBuiltinFunction) continue;
            sleeper.SleepMs(kMacroPauseMs);
            // Unlike a macro, a failed function write does not stop the loop, and the row still
            // receives its index.
            all_sent = manager.WriteReport(BuildFunctionTransfer(index, row.macro_value)) && all_sent;
            result.macro_indices[row.key_code] = index++;
        }
    }
    sleeper.SleepMs(kKeyMapPauseMs);
    // The key map goes out even after a failed transfer, built from whatever indices were
    // assigned.
    for (const OutputReport& chunk : BuildKeyMapReports(rows, hardware_indices, result.macro_indices)) {
        sleeper.SleepMs(kKeyMapChunkPauseMs);
        all_sent = manager.WriteReport(chunk) && all_sent;
    }
    result.all_sent = all_sent;
    return result;
}

bool SyncKeyFeatureFamily(HidDeviceManager& manager, Sleeper& sleeper, const KeyAssignmentRecord& row,
                          const MacroContents& macros) {
    // The table starts zeroed, so slot entries that a failed get leaves untouched read as free
    // slots.
    SlotTable table{};
    manager.QuerySlotTable(table);
    sleeper.SleepMs(kSlotTableSettleMs);

    const auto macro_slot = FindMacroSlot(table, row.key_code);
    const auto remap_slot = FindRemapSlot(table, row.key_code);
    bool all_sent = true;
    switch (SlotKindOfAssignment(row.macro_type)) {
        case SlotKind::Macro:
            // The macro block is written before the key's remap slot is freed, so a key that moves
            // from remap to macro gives up its old slot.
            all_sent = SendSlotBlock(manager, BuildSlotBlock(ChooseMacroSlot(table, row.key_code), row, macros));
            if (remap_slot) all_sent = FreeRemapSlot(manager, *remap_slot) && all_sent;
            break;
        case SlotKind::Remap:
            all_sent = SendRemapSlot(manager, ChooseRemapSlot(table, row.key_code), row.key_code, row.macro_value);
            if (macro_slot) all_sent = FreeMacroSlot(manager, *macro_slot) && all_sent;
            break;
        case SlotKind::None:
            // A plain assignment is enough here because all_sent is still true at this point.
            if (macro_slot) all_sent = FreeMacroSlot(manager, *macro_slot);
            if (remap_slot) all_sent = FreeRemapSlot(manager, *remap_slot) && all_sent;
            break;
    }
    return all_sent;
}

bool SyncLayerFeatureFamily(HidDeviceManager& manager, Sleeper& sleeper, std::span<const KeyAssignmentRecord> rows,
                            const MacroContents& macros) {
    SlotTable table{};
    manager.QuerySlotTable(table);

    bool all_sent = true;
    // Slots are numbered from 1, and only occupied slots are freed, each after a 16 ms pause.
    for (int slot = 1; slot <= kMacroSlotCount; ++slot) {
        if (MacroSlotKey(table, slot) == 0) continue;
        sleeper.SleepMs(kSlotPauseMs);
        all_sent = FreeMacroSlot(manager, slot) && all_sent;
    }
    for (int slot = 1; slot <= kRemapSlotCount; ++slot) {
        if (RemapSlotKey(table, slot) == 0) continue;
        sleeper.SleepMs(kSlotPauseMs);
        all_sent = FreeRemapSlot(manager, slot) && all_sent;
    }

    int next_macro_slot = 1;
    int next_remap_slot = 1;
    for (const KeyAssignmentRecord& row : rows) {
        switch (SlotKindOfAssignment(row.macro_type)) {
            case SlotKind::Macro:
                // The break leaves only the switch, so once macro slots run out, later remap rows
                // still get remap slots. Dropped rows do not turn all_sent false.
                if (next_macro_slot > kMacroSlotCount) break;
                sleeper.SleepMs(kSlotPauseMs);
                all_sent = SendSlotBlock(manager, BuildSlotBlock(next_macro_slot++, row, macros)) && all_sent;
                break;
            case SlotKind::Remap:
                if (next_remap_slot > kRemapSlotCount) break;
                sleeper.SleepMs(kSlotPauseMs);
                all_sent = SendRemapSlot(manager, next_remap_slot++, row.key_code, row.macro_value) && all_sent;
                break;
            case SlotKind::None: break;
        }
    }
    return all_sent;
}

}  // namespace tastrel
