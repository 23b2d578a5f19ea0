// The output-report family's commands of the emulated firmware (keyboards of type up to 200).

#include "emulator/emulated_firmware.h"

#include <algorithm>
#include <optional>

namespace tastrel {
namespace {

// Chunk reports carry a length byte at index 2, a little-endian offset at indexes 3 and 4, and up
// to 60 payload bytes from index 5.
constexpr std::size_t kChunkHeader = 5;
constexpr std::size_t kChunkPayload = 60;
constexpr std::size_t kMacroChunkHeader = 6;
// Macro chunks hold the macro index at byte 5, so their payload starts one byte later and is one
// byte shorter.
constexpr std::size_t kMacroChunkPayload = 59;
// Only the chunk at offset 300 completes a streamed frame; it triggers the decode and the frame
// count.
constexpr std::size_t kLastStreamOffset = 300;

// For example, report[3] = 0x2C and report[4] = 0x01 give offset 300.
std::size_t ChunkOffset(std::span<const std::uint8_t> report) {
    return report[3] | std::size_t(report[4]) << 8;
}

// Stores the bytes a chunk's length byte announces at its offset; what would fall past the table is
// dropped.
void StoreChunk(std::span<std::uint8_t> table, std::span<const std::uint8_t> report) {
    const std::size_t offset = ChunkOffset(report);
    if (offset >= table.size()) return;
    // The count is capped by the length byte, the payload size and the room left. A 256-byte table
    // with offset 240 and length 60 copies min(60, 60, 16) = 16 bytes.
    const std::size_t count = std::min({std::size_t(report[2]), kChunkPayload, table.size() - offset});
    std::copy_n(report.begin() + kChunkHeader, count, table.begin() + offset);
}

template <std::size_t N>
void DecodeColours(std::span<const std::uint8_t> bytes, std::size_t stride, std::array<Rgb, N>& colours) {
    for (std::size_t i = 0; i < N; ++i) colours[i] = Rgb{bytes[stride * i], bytes[stride * i + 1], bytes[stride * i + 2]};
}

// [repeat][count][count × (usage, delay lo, delay hi | 0x80 on press)]; none while bytes are missing.
std::optional<IndexedMacro> DecodeMacro(const std::vector<std::uint8_t>& stream) {
    if (stream.size() < 2) return std::nullopt;
    const std::size_t count = stream[1];
    // For example, a count of 2 needs 2 + 6 = 8 bytes before any event is decoded.
    if (stream.size() < 2 + 3 * count) return std::nullopt;
    IndexedMacro macro{stream[0], {}};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* event = &stream[2 + 3 * i];
        // Event bytes 0x04, 0x10, 0x81 give usage 4, pressed, and delay 0x10 | 0x01 << 8 = 272.
        macro.events.push_back({event[0], (event[2] & 0x80) != 0, event[1] | (event[2] & 0x7F) << 8});
    }
    return macro;
}

}  // namespace

void EmulatedFirmware::OnKeyMap(Report report) {
    StoreChunk(key_map_bytes_, report);
    // The whole map is decoded again from the byte table after every chunk, two bytes per key.
    for (std::size_t i = 0; i < state_.key_map.size(); ++i) {
        state_.key_map[i] = KeyMapEntry{key_map_bytes_[2 * i], key_map_bytes_[2 * i + 1]};
    }
}

void EmulatedFirmware::OnMacroTransfer(Report report) {
    const int index = report[5];
    const std::size_t offset = ChunkOffset(report);
    std::vector<std::uint8_t>& stream = macro_streams_[index];
    // A chunk at offset 0 starts a new stream for that index. Later chunks extend it, and any gap
    // they leave is zero-filled.
    if (offset == 0) stream.clear();
    stream.resize(std::max(stream.size(), offset + kMacroChunkPayload), 0);
    // All 59 payload bytes are copied whatever the length byte says.
    std::copy_n(report.begin() + kMacroChunkHeader, kMacroChunkPayload, stream.begin() + offset);
    // The stored macro is replaced only once the stream decodes in full. Until then the earlier
    // macro for that index stays.
    if (auto macro = DecodeMacro(stream)) state_.macros[index] = std::move(*macro);
}

void EmulatedFirmware::OnLightModeSelect(Report report) {
    state_.light.mode = report[3];
}

void EmulatedFirmware::OnLightModeParameters(Report report) {
    const std::uint8_t flags = report[3];
    // Bits 4–5 are the direction, bit 6 is colourful, and the low nibble is the speed. For
    // example, 0x53 gives direction 1, colourful, speed 3.
    state_.light.direction = (flags >> 4) & 3;
    state_.light.colourful = (flags & 0x40) != 0;
    state_.light.speed = flags & 0x0F;
    state_.light.colour = Rgb{report[4], report[5], report[6]};
    state_.light.brightness = report[7];
}

void EmulatedFirmware::OnKeyColours(Report report) {
    StoreChunk(key_colour_bytes_, report);
    DecodeColours(key_colour_bytes_, 4, state_.key_colours);
}

void EmulatedFirmware::OnStreamMode(Report report) {
    if (report[2] == 0xF4 && report[3] == 0x01) state_.streaming = true;
}

void EmulatedFirmware::OnStreamColours(Report report) {
    // Colour chunks sent before streaming is switched on are dropped.
    if (!state_.streaming) return;
    StoreChunk(stream_bytes_, report);
    // Earlier chunks only fill the byte table.
    if (ChunkOffset(report) != kLastStreamOffset) return;
    DecodeColours(stream_bytes_, 3, state_.streamed_colours);
    ++state_.streamed_frames;
}

void EmulatedFirmware::OnOutputReset(Report report) {
    // The reset happens only when all three bytes match.
    if (report[2] == 0xFE && report[3] == 0xAA && report[4] == 0xFF) FactoryReset();
}

void EmulatedFirmware::OnUserLightSlot(Report report) {
    if (report[2] != 0xFF) return;
    // The mode byte is zero-based here, so report[3] = 0 selects mode 1.
    state_.light.mode = report[3] + 1;
    state_.light.brightness = report[4];
    state_.light.speed = report[5];
    state_.light.slot = report[7];
}

}  // namespace tastrel
