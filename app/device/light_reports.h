#pragma once
// Reports that set the keyboard's lights: the built-in light mode and its parameters in each family and
// form, the per-key colour table, the streamed colours of music and screen sync, and the music level.

#include "app/device/report_types.h"
#include "app/store/store_records.h"
#include "quorviui/base/colour.h"

#include <span>
#include <vector>

namespace tastrel {

// The colour of one key at its light index (its place in the keyboard's colour tables).
struct KeyColour {
    int light_index = 0;
    quorvi::ColorRef colour;
};

// --- Light mode --------------------------------------------------------------------------------------
// Output family: [00 88 00 mode] selects a mode; [00 89 00 flags R G B brightness] sets its parameters,
// flags = (direction & 3) << 4 | 0x40 when colourful | speed & 0x0F.
OutputReport BuildLightModeSelect(int mode);
OutputReport BuildLightModeParameters(const LightRecord& light);

// Feature family. `user_light_slot` (0..2) is sent only for the user light mode. By cable:
// [07 F7 m k direction s b slot] with m = mode - 1, s and b one below the stored speed and brightness
// (0 stays 0), k the colour index with 4 and 5 exchanged for modes 2, 3 and 5. Mode 4 carries its colour
// in bytes 4, 5, 7; mode 9 sends its colour index and speed as stored.
FeatureReport BuildLightModeFeature(const LightRecord& light, int user_light_slot);
// Over the air: [BB AA 99 88 AA m k direction s b slot 0...]; mode 4 carries its colour in bytes 7, 8, 10.
FramedPayload BuildLightModeFrame(const LightRecord& light, int user_light_slot);

// Output family, the user light slot chosen on the lighting page: [07 FF FF mode-1 brightness speed 00 slot].
FeatureReport BuildUserLightSlotReport(const LightRecord& light, int slot_position);

// --- Per-key colours ---------------------------------------------------------------------------------
inline constexpr std::size_t kColourBufferSize = 600;
using ColourBuffer = std::array<std::uint8_t, kColourBufferSize>;

// 0x8B: four bytes per light index (R, G, B, 0xFF); eight chunks send light indices 0..109. Keys whose
// index falls outside the buffer are left out; of two keys with one index the later wins.
ColourBuffer BuildKeyColourTable(std::span<const KeyColour> colours);
std::vector<OutputReport> BuildKeyColourReports(const ColourBuffer& table);

// --- Streamed colours --------------------------------------------------------------------------------
// [00 F0 F4 01]: switches the keyboard to streamed colours.
OutputReport BuildStreamModeReport();
// 0xF1 on the lighting channel: three bytes per light index (R, G, B); six chunks send indices 0..109.
ColourBuffer BuildStreamBuffer(std::span<const KeyColour> colours);
std::vector<OutputReport> BuildStreamReports(const ColourBuffer& buffer);

// --- Music level -------------------------------------------------------------------------------------
// [07 23 45 67 89 music mode, colour index, level]; the level is held within 0..255.
FeatureReport BuildMusicLevelReport(int music_mode, int colour_index, int level);

}  // namespace tastrel
