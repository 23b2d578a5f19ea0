/*
 * Routes each report to a handler picked by the keyboard's command family and the report's command
 * byte (byte 1), using static tables of member-function pointers. Output reports are zero-padded
 * to 65 bytes and feature reports to 8 before dispatch, so every handler may index any byte of a
 * whole report. A set-feature query only records which answer the next get-feature returns, and
 * the slot-table answer advances through four 7-byte parts on successive gets. FactoryReset clears
 * the stored state and every partly received buffer.
 */
#include "emulator/emulated_firmware.h"

#include <algorithm>

namespace tastrel {
namespace {

// Byte 0 of every feature report; a set or get carrying another id is refused with -1.
constexpr std::uint8_t kFeatureReportId = 0x07;
constexpr std::size_t kOutputReportSize = 65;
constexpr std::size_t kFeatureReportSize = 8;
// On the command interface of a feature-family keyboard, a report whose bytes 1..4 match this
// marker goes to OnFrame before any command table is consulted.
constexpr std::array<std::uint8_t, 4> kFrameMarker = {0xBB, 0xAA, 0x99, 0x88};
constexpr int kCommandInterface = 1;
constexpr int kLightingInterface = 3;

// Short reports are read as if zero-filled, so handlers may read any byte of a whole report.
template <std::size_t N>
std::array<std::uint8_t, N> Padded(std::span<const std::uint8_t> report) {
    std::array<std::uint8_t, N> padded{};
    // Copies min(N, size) bytes, so a longer report is cut: a 70-byte output report keeps its
    // first 65 bytes.
    std::copy_n(report.begin(), std::min(N, report.size()), padded.begin());
    return padded;
}

}  // namespace

int SlotEvent::DelayMs() const {
    constexpr int kUnitsMs[] = {10, 50, 100, 1000};
    // Bits 5-6 pick the unit and bits 0-4 the count, with bit 7 ignored: 0x43 gives unit index 2
    // (100 ms) times 3, so 300 ms.
    return kUnitsMs[(delay_code >> 5) & 3] * (delay_code & 0x1F);
}

struct EmulatedFirmware::OutputCommand {
    std::uint8_t command;
    void (EmulatedFirmware::*handle)(Report);
};

struct EmulatedFirmware::FeatureCommand {
    std::uint8_t command;
    void (EmulatedFirmware::*handle)(Report);
};

EmulatedFirmware::EmulatedFirmware(int device_type, std::uint16_t firmware_version) {
    state_.device_type = device_type;
    state_.firmware_version = firmware_version;
}

bool EmulatedFirmware::SpeaksOutputFamily() const {
    return tastrel::SpeaksOutputFamily(state_.device_type);
}

int EmulatedFirmware::OnOutputReport(int interface_number, std::span<const std::uint8_t> bytes) {
    static constexpr OutputCommand kOutputFamily[] = {
        {0x8D, &EmulatedFirmware::OnKeyMap},
        {0x8E, &EmulatedFirmware::OnMacroTransfer},
        {0x88, &EmulatedFirmware::OnLightModeSelect},
        {0x89, &EmulatedFirmware::OnLightModeParameters},
        {0x8B, &EmulatedFirmware::OnKeyColours},
        {0xF0, &EmulatedFirmware::OnStreamMode},
        {0xFF, &EmulatedFirmware::OnOutputReset},
    };
    static constexpr OutputCommand kFeatureFamily[] = {
        {0x8B, &EmulatedFirmware::OnKeyColours},
    };

    const auto report = Padded<kOutputReportSize>(bytes);
    // The caller's length is returned, not the padded one, so a short write reports its own size.
    const int taken = static_cast<int>(bytes.size());
    if (interface_number == kLightingInterface) {
        // Other writes on the lighting interface, and any 0xF1 stream from a feature-family
        // keyboard, are taken and dropped.
        if (SpeaksOutputFamily() && report[1] == 0xF1) OnStreamColours(report);
        return taken;
    }
    if (interface_number != kCommandInterface) return taken;

    if (!SpeaksOutputFamily() && std::equal(kFrameMarker.begin(), kFrameMarker.end(), report.begin() + 1)) {
        // subspan(1) drops the report id, so OnFrame's payload starts at the marker.
        OnFrame(Report(report).subspan(1));
        return taken;
    }
    const std::span<const OutputCommand> table =
        SpeaksOutputFamily() ? std::span<const OutputCommand>(kOutputFamily) : std::span<const OutputCommand>(kFeatureFamily);
    // There is no break, so every matching entry runs; a command found in no entry is still taken,
    // with no effect.
    for (const OutputCommand& entry : table) {
        if (entry.command == report[1]) (this->*entry.handle)(report);
    }
    return taken;
}

int EmulatedFirmware::OnSetFeature(std::span<const std::uint8_t> bytes) {
    static constexpr FeatureCommand kOutputFamily[] = {
        {0xFF, &EmulatedFirmware::OnUserLightSlot},
        {0xFD, &EmulatedFirmware::OnVersionQuery},
    };
    static constexpr FeatureCommand kFeatureFamily[] = {
        {0xFB, &EmulatedFirmware::OnSlotTableQuery},  {0xFA, &EmulatedFirmware::OnRemapSlot},
        {0xF1, &EmulatedFirmware::OnSlotBlockStart},  {0x00, &EmulatedFirmware::OnSlotBlockContinue},
        {0xF7, &EmulatedFirmware::OnLightMode},       {0xF0, &EmulatedFirmware::OnFeatureReset},
        {0x23, &EmulatedFirmware::OnMusicLevel},      {0xFD, &EmulatedFirmware::OnVersionQuery},
    };

    // At least the report id and the command byte are needed.
    if (bytes.size() < 2 || bytes[0] != kFeatureReportId) return -1;
    const auto report = Padded<kFeatureReportSize>(bytes);
    const std::span<const FeatureCommand> table = SpeaksOutputFamily()
                                                      ? std::span<const FeatureCommand>(kOutputFamily)
                                                      : std::span<const FeatureCommand>(kFeatureFamily);
    for (const FeatureCommand& entry : table) {
        if (entry.command == report[1]) (this->*entry.handle)(report);
    }
    return static_cast<int>(bytes.size());
}

int EmulatedFirmware::OnGetFeature(std::span<std::uint8_t> buffer) {
    if (buffer.empty() || buffer[0] != kFeatureReportId) return -1;
    std::array<std::uint8_t, kFeatureReportSize> reply{kFeatureReportId};
    // query_ is not cleared by a get, so later gets keep answering the same query until another
    // query is set.
    if (query_ == Query::SlotTable) {
        std::array<std::uint8_t, 28> table{};
        for (std::size_t slot = 0; slot < state_.macro_slots.size(); ++slot) table[1 + slot] = state_.macro_slots[slot].key;
        for (std::size_t slot = 0; slot < state_.remap_slots.size(); ++slot) table[14 + slot] = state_.remap_slots[slot].key;
        // Part p copies T[7p..7p+6] into reply bytes 1..7; part 0 therefore starts with T[0],
        // which stays 0. After part 3 the counter wraps back to 0.
        std::copy_n(table.begin() + 7 * slot_table_part_, 7, reply.begin() + 1);
        slot_table_part_ = (slot_table_part_ + 1) % 4;
    } else if (query_ == Query::Version) {
        // Big-endian: version 0x0102 gives reply[1] = 1 and reply[2] = 2.
        reply[1] = static_cast<std::uint8_t>(state_.firmware_version >> 8);
        reply[2] = static_cast<std::uint8_t>(state_.firmware_version & 0xFF);
    }
    // A buffer shorter than 8 bytes gets only its own length; bytes of a longer buffer past 8 are
    // left as they were.
    const std::size_t count = std::min(buffer.size(), reply.size());
    std::copy_n(reply.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void EmulatedFirmware::OnDisconnect() {
    // Only the unfinished slot block is lost; stored slots, macros and the pending query survive.
    slot_block_.clear();
}

void EmulatedFirmware::OnVersionQuery(Report) {
    query_ = Query::Version;
}

// Device type and firmware version are kept, and factory_resets is counted so a test can tell how
// many resets arrived.
void EmulatedFirmware::FactoryReset() {
    state_.macro_slots = {};
    state_.remap_slots = {};
    state_.macros.clear();
    state_.key_map = {};
    state_.key_colours = {};
    state_.light = LightState{};
    state_.streaming = false;
    state_.streamed_colours = {};
    ++state_.factory_resets;
    slot_block_.clear();
    // Partly received transfers are dropped too, so chunks arriving after the reset start from
    // empty buffers.
    macro_streams_.clear();
    key_map_bytes_ = {};
    key_colour_bytes_ = {};
    stream_bytes_ = {};
}

}  // namespace tastrel
