/*
 * Builds the byte layouts of the lighting reports. Feature-family mode reports go through ToWire,
 * which converts a LightRecord once into the wire bytes shared by the cable form and the framed
 * form. Output-family reports write the record's fields directly. Per-key and streamed colours are
 * filled into a 600-byte buffer by FillColourBuffer, with stride 4 or 3, and ChunkTransfer then
 * cuts it into a fixed number of chunks with a fixed last-chunk length.
 */
#include "app/device/light_reports.h"

#include "app/device/report_chunks.h"

#include <algorithm>

namespace tastrel {
namespace {

// The light mode's config bit for the painted per-key mode, whose slot travels with the mode.
constexpr int kConfigUserLight = 0x0100;
// Modes whose colour is sent instead of direction, speed and slot; and the mode sent raw.
constexpr int kSingleColourMode = 4;
constexpr int kRawParameterMode = 9;

constexpr int kKeyColourChunks = 8;
constexpr int kKeyColourLastLength = 20;
constexpr int kStreamChunks = 6;
constexpr int kStreamLastLength = 30;
constexpr std::array<std::uint8_t, 3> kMusicMagic = {0x45, 0x67, 0x89};

// Keeps the low eight bits, so 300 becomes 44 and -1 becomes 0xFF.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// One below the stored slider position; 0 stays 0.
int OneBased(int value) {
    // Stored 3 becomes 2; both 1 and 0 become 0.
    return value == 0 ? 0 : value - 1;
}

// The values both forms of the feature family's light report carry, already in their wire form.
struct WireLight {
    std::uint8_t mode_index;
    std::uint8_t colour_index;
    std::uint8_t direction;
    std::uint8_t speed;
    std::uint8_t brightness;
    std::uint8_t slot;
    quorvi::ColorRef colour;
};

WireLight ToWire(const LightRecord& light, int user_light_slot) {
    int colour_index = light.colorindex;
    // These modes number their preset colours 4 and 5 the other way round.
    if (light.mode == 2 || light.mode == 3 || light.mode == 5) {
        if (colour_index == 4) colour_index = 5;
        else if (colour_index == 5) colour_index = 4;
    }
    // The mode index is the mode minus one, so mode 1 is sent as 0.
    return WireLight{Byte(light.mode - 1),
                     Byte(colour_index),
                     Byte(light.direction),
                     Byte(OneBased(light.speed)),
                     Byte(OneBased(light.brightness)),
                     Byte((light.config_func & kConfigUserLight) ? user_light_slot : 0),
                     quorvi::ColorRef(static_cast<std::uint32_t>(light.color_value))};
}

// R, G, B at `stride` bytes per light index; a four-byte entry ends in 0xFF.
ColourBuffer FillColourBuffer(std::span<const KeyColour> colours, std::size_t stride) {
    ColourBuffer buffer{};
    for (const KeyColour& key : colours) {
        // The buffer holds 150 entries at stride 4 and 200 at stride 3. Negative or larger indices
        // are skipped, and a later key with the same index overwrites an earlier one.
        if (key.light_index < 0 || std::size_t(key.light_index) >= buffer.size() / stride) continue;
        const std::size_t at = stride * std::size_t(key.light_index);
        buffer[at] = key.colour.R();
        buffer[at + 1] = key.colour.G();
        buffer[at + 2] = key.colour.B();
        if (stride == 4) buffer[at + 3] = 0xFF;
    }
    return buffer;
}

}  // namespace

OutputReport BuildLightModeSelect(int mode) {
    OutputReport report{};
    report[1] = kCmdLightModeSelect;
    report[3] = Byte(mode);
    return report;
}

OutputReport BuildLightModeParameters(const LightRecord& light) {
    const quorvi::ColorRef colour(static_cast<std::uint32_t>(light.color_value));
    OutputReport report{};
    report[1] = kCmdLightModeParameters;
    // Direction is masked to two bits and speed to four. Direction 2, colourful, speed 5 gives
    // 0x20 | 0x40 | 0x05 = 0x65.
    report[3] = Byte((light.direction & 3) << 4 | (light.colorful != 0 ? 0x40 : 0) | (light.speed & 0x0F));
    report[4] = colour.R();
    report[5] = colour.G();
    report[6] = colour.B();
    report[7] = Byte(light.brightness);
    return report;
}

FeatureReport BuildLightModeFeature(const LightRecord& light, int user_light_slot) {
    const WireLight wire = ToWire(light, user_light_slot);
    FeatureReport report = {kFeatureReportId, kCmdLightMode, wire.mode_index, wire.colour_index,
                            wire.direction,   wire.speed,    wire.brightness, wire.slot};
    // Mode 4 puts R, G, B over direction (byte 4), speed (byte 5) and slot (byte 7); brightness
    // stays in byte 6.
    if (light.mode == kSingleColourMode) {
        report[4] = wire.colour.R();
        report[5] = wire.colour.G();
        report[7] = wire.colour.B();
    } else if (light.mode == kRawParameterMode) {
        report[3] = Byte(light.colorindex);
        report[5] = Byte(light.speed);
    }
    return report;
}

FramedPayload BuildLightModeFrame(const LightRecord& light, int user_light_slot) {
    const WireLight wire = ToWire(light, user_light_slot);
    FramedPayload frame = StartFrame(kFrameLightMode);
    const std::uint8_t values[] = {wire.mode_index, wire.colour_index, wire.direction,
                                   wire.speed,      wire.brightness,   wire.slot};
    // The six values start at byte 5, after the frame header that StartFrame writes: mode index at
    // 5 through slot at 10.
    std::copy(std::begin(values), std::end(values), frame.begin() + 5);
    // R, G, B replace direction (7), speed (8) and slot (10); brightness stays in byte 9.
    if (light.mode == kSingleColourMode) {
        frame[7] = wire.colour.R();
        frame[8] = wire.colour.G();
        frame[10] = wire.colour.B();
    }
    return frame;
}

FeatureReport BuildUserLightSlotReport(const LightRecord& light, int slot_position) {
    // Brightness and speed are sent as stored here, not one below as in the feature family's light
    // report.
    const int slot = (light.config_func & kConfigUserLight) ? slot_position : 0;
    return FeatureReport{kFeatureReportId,     kCmdUserLightSlot, 0xFF, Byte(light.mode - 1),
                         Byte(light.brightness), Byte(light.speed), 0x00, Byte(slot)};
}

ColourBuffer BuildKeyColourTable(std::span<const KeyColour> colours) {
    return FillColourBuffer(colours, 4);
}

std::vector<OutputReport> BuildKeyColourReports(const ColourBuffer& table) {
    // At four bytes per index, the header's light indices 0..109 take 440 of the table's 600
    // bytes.
    return ChunkTransfer(kCmdKeyColours, table, kKeyColourChunks, kKeyColourLastLength);
}

OutputReport BuildStreamModeReport() {
    OutputReport report{};
    report[1] = kCmdStreamMode;
    report[2] = 0xF4;
    report[3] = 0x01;
    return report;
}

ColourBuffer BuildStreamBuffer(std::span<const KeyColour> colours) {
    return FillColourBuffer(colours, 3);
}

std::vector<OutputReport> BuildStreamReports(const ColourBuffer& buffer) {
    // At three bytes per index, indices 0..109 take 330 of the buffer's 600 bytes.
    return ChunkTransfer(kCmdStreamColours, buffer, kStreamChunks, kStreamLastLength);
}

FeatureReport BuildMusicLevelReport(int music_mode, int colour_index, int level) {
    return FeatureReport{kFeatureReportId, kCmdMusicLevel,   kMusicMagic[0],    kMusicMagic[1],
                         kMusicMagic[2],   Byte(music_mode), Byte(colour_index), Byte(std::clamp(level, 0, 255))};
}

}  // namespace tastrel
