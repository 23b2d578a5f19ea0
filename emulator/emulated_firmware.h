#pragma once
// The firmware of one emulated keyboard: it takes the reports of its command family and keeps the state a
// test reads. Not thread-safe on its own; the emulator serialises every call. It reads the wire on its
// own and shares no code or constants with the program's report builders, so a slip in a builder shows
// up as a wrong keyboard state instead of being mirrored by the stand-in.
//
// How it behaves where the program's side of the protocol leaves the keyboard's side open:
//  - Families. A keyboard of type up to 200 understands the output-report family (0x8D 0x8E 0x88 0x89
//    0x8B 0xF0 0xFF, the 0xF1 stream on its lighting channel, feature 0xFF); a keyboard of type 201..299
//    the feature family (feature 0xFB 0xFA 0xF1-block 0xF7 0xF0 0x23, framed payloads) plus the per-key
//    colour table 0x8B, which the program sends to every model. Both answer the version query 0xFD.
//    Reports of the other family are taken (the write succeeds, as on a real device) and ignored.
//    Feature reports with a report id other than 7 are refused (-1), as a device stalls an unknown report.
//  - Interfaces. Commands are taken on interface 1. Interface 3, the lighting channel, takes only the 0xF1
//    stream. Interfaces 0 and 2 take writes (the boot keyboard's LED report) and do nothing with them.
//  - 0x8E: every chunk's 59 payload bytes are stored at the chunk's offset, whatever its length byte
//    says; a chunk at offset 0 starts the macro of its index afresh. The macro is read from the stored
//    bytes as [repeat][count][count × (usage, delay lo, delay hi | 0x80 on press)] once they are all
//    there. So the function report (whose length byte counts only its events) and a last chunk of
//    length 0 both work.
//  - 0x8D, 0x8B and the 0xF1 stream honour the length byte and ignore bytes past their tables (220, 440
//    and 330 bytes). A stream frame counts as shown when its last chunk (offset 300) arrives, and only
//    after the keyboard was switched to streamed colours; the switch lasts until a factory reset.
//  - Slot blocks: a feature report whose byte 1 is 0xF1 starts a block, reports with byte 1 = 0x00
//    continue it, and the 28th report commits it. Other reports in between (the music level, sent from
//    another thread) do not disturb it; an unfinished block is dropped when the next one starts or the
//    unit is unplugged. A block whose key byte is 0 frees its slot; events run to the first (0, 0) pair.
//  - Remap slots: a key or value of 0 frees the slot. Slot numbers outside 1..13 / 1..10 are ignored.
//  - Queries: after 0xFB the next four feature gets return the slot table in 7-byte parts
//    ([07][7 table bytes]), T[1..13] the keys of macro slots 1..13, T[14..23] those of remap slots 1..10,
//    the other bytes 0; a fifth get starts over. After 0xFD a get returns [07 major minor 0...]. Without
//    a query a get returns [07 0...].
//  - Light mode: 0x88 sets the mode; 0x89 direction, colourful, speed, colour and brightness; 0xF7 and
//    the 0xAA frame set mode (m + 1), colour index, direction, speed, brightness and slot as sent, except
//    that mode 4 takes its colour from the direction, speed and slot bytes and keeps the others; feature
//    0xFF sets mode, brightness, speed and slot.
//  - Factory reset (0xFF FE AA FF, feature 0xF0 AA, or the framed request of 0xAA followed by five 0xAA):
//    clears every slot, macro, key map entry and per-key colour, switches streaming off and returns the
//    light to the factory mode. The framed closing frame (command 0) only ends the reset.
//  - Music level 0x23 is taken only with its 45 67 89 signature.

#include "emulator/firmware_state.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tastrel {

class EmulatedFirmware {
public:
    EmulatedFirmware(int device_type, std::uint16_t firmware_version);

    // Each returns the number of bytes taken, or -1 when the report is refused.
    int OnOutputReport(int interface_number, std::span<const std::uint8_t> report);
    int OnSetFeature(std::span<const std::uint8_t> report);
    int OnGetFeature(std::span<std::uint8_t> buffer);

    // Dropped when the unit loses power or its link: an unfinished slot block.
    void OnDisconnect();

    const FirmwareState& State() const { return state_; }
    void SetFirmwareVersion(std::uint16_t version) { state_.firmware_version = version; }

private:
    enum class Query { None, SlotTable, Version };
    using Report = std::span<const std::uint8_t>;
    struct OutputCommand;
    struct FeatureCommand;

    bool SpeaksOutputFamily() const;

    // Output-report family.
    void OnKeyMap(Report report);
    void OnMacroTransfer(Report report);
    void OnLightModeSelect(Report report);
    void OnLightModeParameters(Report report);
    void OnKeyColours(Report report);
    void OnStreamMode(Report report);
    void OnOutputReset(Report report);
    void OnStreamColours(Report report);
    void OnUserLightSlot(Report report);

    // Feature-report family.
    void OnSlotTableQuery(Report report);
    void OnRemapSlot(Report report);
    void OnSlotBlockStart(Report report);
    void OnSlotBlockContinue(Report report);
    void OnLightMode(Report report);
    void OnFeatureReset(Report report);
    void OnMusicLevel(Report report);
    void OnFrame(Report payload);

    // Both families.
    void OnVersionQuery(Report report);

    void AppendBlockPart(Report report);
    void CommitSlotBlock();
    void SetLightFromWire(std::span<const std::uint8_t, 6> wire);
    void FactoryReset();

    FirmwareState state_;
    Query query_ = Query::None;
    int slot_table_part_ = 0;
    std::vector<std::uint8_t> slot_block_;          // the block being received
    std::map<int, std::vector<std::uint8_t>> macro_streams_;  // 0x8E bytes by index
    std::array<std::uint8_t, 2 * kEmulatedKeyCount> key_map_bytes_{};
    std::array<std::uint8_t, 4 * kEmulatedKeyCount> key_colour_bytes_{};
    std::array<std::uint8_t, 3 * kEmulatedKeyCount> stream_bytes_{};
};

}  // namespace tastrel
