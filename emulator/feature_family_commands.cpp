// The feature-report family's commands of the emulated firmware (keyboards of type 201..299).

#include "emulator/emulated_firmware.h"

#include <algorithm>

namespace tastrel {
namespace {

// A slot block arrives in pieces of kBlockBytesPerReport bytes, so 168 / 6 = 28 reports complete
// one.
constexpr std::size_t kSlotBlockSize = 168;
constexpr std::size_t kBlockBytesPerReport = 6;
constexpr std::uint8_t kResetMagic = 0xAA;
constexpr std::uint8_t kFrameLightMode = 0xAA;
constexpr std::uint8_t kSingleColourMode = 4;

}  // namespace

void EmulatedFirmware::OnSlotTableQuery(Report report) {
    // Only sub-command byte 0x01 is accepted. It records the pending query and restarts its part
    // count at 0. Any other byte is ignored.
    if (report[2] != 0x01) return;
    query_ = Query::SlotTable;
    slot_table_part_ = 0;
}

void EmulatedFirmware::OnRemapSlot(Report report) {
    const int slot = report[3];
    // Slot numbers are 1-based on the wire and out-of-range ones are ignored. A key or value of 0
    // frees the slot instead of storing it.
    if (slot < 1 || slot > int(state_.remap_slots.size())) return;
    const std::uint8_t key = report[4];
    const std::uint8_t value = report[6];
    state_.remap_slots[slot - 1] = (key == 0 || value == 0) ? RemapSlot{} : RemapSlot{key, value};
}

void EmulatedFirmware::OnSlotBlockStart(Report report) {
    slot_block_.clear();
    AppendBlockPart(report);
}

void EmulatedFirmware::OnSlotBlockContinue(Report report) {
    // A continuation only counts after a start part has begun a block, so a stray continuation
    // cannot begin one.
    if (!slot_block_.empty()) AppendBlockPart(report);
}

void EmulatedFirmware::AppendBlockPart(Report report) {
    // Bytes 2..7 of each report carry the payload. Since the block grows by exactly 6 from empty,
    // it reaches 168 exactly and is then committed and cleared.
    slot_block_.insert(slot_block_.end(), report.begin() + 2, report.begin() + 2 + kBlockBytesPerReport);
    if (slot_block_.size() < kSlotBlockSize) return;
    CommitSlotBlock();
    slot_block_.clear();
}

void EmulatedFirmware::CommitSlotBlock() {
    const auto& block = slot_block_;
    const int slot = block[1];
    // The whole block is dropped unless byte 0 is 0x01 and byte 1 is a slot from 1 to 13. A key
    // byte of 0 stores an empty slot, which clears it.
    if (block[0] != 0x01 || slot < 1 || slot > int(state_.macro_slots.size())) return;
    MacroSlot stored;
    if (block[2] != 0) {
        stored.key = block[2];
        stored.repeat = block[3];
        // Events are two-byte pairs from byte 4 on. A pair of 0, 0 or the end of the block ends
        // the list.
        for (std::size_t at = 4; at + 1 < block.size(); at += 2) {
            if (block[at] == 0 && block[at + 1] == 0) break;
            stored.events.push_back({block[at], block[at + 1]});
        }
    }
    state_.macro_slots[slot - 1] = std::move(stored);
}

void EmulatedFirmware::SetLightFromWire(std::span<const std::uint8_t, 6> wire) {
    LightState& light = state_.light;
    // Wire byte 0 is the zero-based mode and is stored plus one. Bytes 2, 3 and 5 are a colour in
    // single-colour mode, otherwise direction, speed and slot. Whichever set is not written keeps
    // its old values.
    light.mode = wire[0] + 1;
    light.colour_index = wire[1];
    light.brightness = wire[4];
    if (light.mode == kSingleColourMode) {
        light.colour = Rgb{wire[2], wire[3], wire[5]};
    } else {
        light.direction = wire[2];
        light.speed = wire[3];
        light.slot = wire[5];
    }
}

void EmulatedFirmware::OnLightMode(Report report) {
    SetLightFromWire(report.subspan<2, 6>());
}

void EmulatedFirmware::OnFeatureReset(Report report) {
    if (report[2] == kResetMagic) FactoryReset();
}

void EmulatedFirmware::OnMusicLevel(Report report) {
    // Only reports with these three fixed bytes at 2..4 count. Each accepted report replaces mode,
    // colour index and level and adds one to the report count.
    if (report[2] != 0x45 || report[3] != 0x67 || report[4] != 0x89) return;
    state_.music = MusicState{report[5], report[6], report[7], state_.music.reports + 1};
}

void EmulatedFirmware::OnFrame(Report payload) {
    if (payload[4] != kFrameLightMode) return;  // the closing frame of a reset (command 0) only ends it
    const auto arguments = payload.subspan<5, 6>();
    // If the first five argument bytes all equal kResetMagic, the report is a factory reset and
    // the sixth byte is not checked. Otherwise all six bytes set the light, in the same layout
    // OnLightMode reads.
    const bool reset_request = std::all_of(arguments.begin(), arguments.begin() + 5,
                                           [](std::uint8_t b) { return b == kResetMagic; });
    if (reset_request) {
        FactoryReset();
    } else {
        SetLightFromWire(arguments);
    }
}

}  // namespace tastrel
