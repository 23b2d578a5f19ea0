/*
 * Turns a snapshot of every emulated unit into the compact JSON document described in the header,
 * with JsonWriter placing the punctuation and escaping strings. EmulatorStateJson takes a single
 * Snapshot, which copies all units under one lock, so the document shows one moment. WriteUnit
 * then writes each unit's fields in a fixed order and hands the light, colour tables, key map,
 * macros and slots to small helpers. The family decides nothing but the "family" string, so every
 * unit carries every field.
 */
#include "emulator/emulator_state_json.h"

#include "emulator/json_writer.h"

#include <algorithm>
#include <cstdio>

namespace tastrel {
namespace {

// Indexed by connection mode: plugged mode 0 shows as "cable", 1 as "receiver", 2 as "bluetooth".
// A plugged mode outside 0..2 does not appear.
constexpr const char* kModeNames[] = {"cable", "receiver", "bluetooth"};

// Two upper-case hex digits per channel after a '#', the high nibble first. For example, Rgb{0xFF,
// 0x08, 0x00} gives "#FF0800".
std::string ColourText(const Rgb& colour) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t part : {colour.r, colour.g, colour.b}) {
        text += kHex[part >> 4];
        text += kHex[part & 0x0F];
    }
    return text;
}

// Known kinds come out by name and any other byte as "0x" plus two upper-case hex digits, so 5
// gives "0x05". The 8-byte buffer holds those 4 characters and the terminator.
std::string KeyMapKindText(std::uint8_t kind) {
    switch (kind) {
        case kKeyMapDefault: return "default";
        case kKeyMapRemap: return "remap";
        case kKeyMapMacro: return "macro";
        default: {
            char text[8];
            std::snprintf(text, sizeof text, "0x%02X", kind);
            return text;
        }
    }
}

void WriteColours(JsonWriter& json, const std::array<Rgb, kEmulatedKeyCount>& colours) {
    json.BeginArray();
    for (const Rgb& colour : colours) json.String(ColourText(colour));
    json.EndArray();
}

// Shared by both families, so an event reads the same in "macros" and in "macro_slots".
void WriteEvent(JsonWriter& json, int usage, bool pressed, int delay_ms) {
    json.BeginObject().Key("usage").Number(usage).Key("pressed").Bool(pressed).Key("delay_ms").Number(delay_ms).EndObject();
}

// Numbers go out as stored, with no conversion. The slot field is written under the name
// "user_slot".
void WriteLight(JsonWriter& json, const LightState& light) {
    json.BeginObject()
        .Key("mode").Number(light.mode)
        .Key("brightness").Number(light.brightness)
        .Key("speed").Number(light.speed)
        .Key("direction").Number(light.direction)
        .Key("colour").String(ColourText(light.colour))
        .Key("colourful").Bool(light.colourful)
        .Key("colour_index").Number(light.colour_index)
        .Key("user_slot").Number(light.slot)
        .EndObject();
}

void WriteKeyMap(JsonWriter& json, const std::array<KeyMapEntry, kEmulatedKeyCount>& key_map) {
    json.BeginArray();
    for (std::size_t index = 0; index < key_map.size(); ++index) {
        const KeyMapEntry& entry = key_map[index];
        // Only entries equal to the default (kind default, value 0) are skipped, so an untouched
        // key map is an empty array. A default-kind entry with a nonzero value still appears.
        if (entry == KeyMapEntry{}) continue;
        json.BeginObject()
            .Key("index").Number(std::int64_t(index))
            .Key("kind").String(KeyMapKindText(entry.kind))
            .Key("value").Number(entry.value)
            .EndObject();
    }
    json.EndArray();
}

void WriteMacros(JsonWriter& json, const std::map<int, IndexedMacro>& macros) {
    json.BeginArray();
    // std::map iterates in key order, so the macros come out sorted by index.
    for (const auto& [index, macro] : macros) {
        json.BeginObject().Key("index").Number(index).Key("repeat").Number(macro.repeat).Key("events").BeginArray();
        for (const IndexedMacroEvent& event : macro.events) {
            WriteEvent(json, event.usage, event.pressed, event.delay_ms);
        }
        json.EndArray().EndObject();
    }
    json.EndArray();
}

// The slots whose key is not 0, each as {"slot": from 1, "key", and what `write_rest` adds}.
template <class Slot, std::size_t N, class WriteRest>
void WriteOccupiedSlots(JsonWriter& json, const std::array<Slot, N>& slots, WriteRest write_rest) {
    json.BeginArray();
    for (std::size_t i = 0; i < N; ++i) {
        // A key of 0 marks a free slot. The slot number is the array position plus one, so element
        // 0 is slot 1.
        if (slots[i].key == 0) continue;
        json.BeginObject().Key("slot").Number(std::int64_t(i + 1)).Key("key").Number(slots[i].key);
        write_rest(slots[i]);
        json.EndObject();
    }
    json.EndArray();
}

void WriteMacroSlots(JsonWriter& json, const std::array<MacroSlot, 13>& slots) {
    WriteOccupiedSlots(json, slots, [&](const MacroSlot& slot) {
        json.Key("repeat").Number(slot.repeat).Key("events").BeginArray();
        // The release bit becomes "pressed": false, and DelayMs turns the delay byte into
        // milliseconds.
        for (const SlotEvent& event : slot.events) WriteEvent(json, event.usage, !event.Release(), event.DelayMs());
        json.EndArray();
    });
}

void WriteRemapSlots(JsonWriter& json, const std::array<RemapSlot, 10>& slots) {
    WriteOccupiedSlots(json, slots, [&](const RemapSlot& slot) { json.Key("value").Number(slot.value); });
}

void WriteUnit(JsonWriter& json, const EmulatedUnitSnapshot& unit) {
    const FirmwareState& state = unit.firmware;
    json.BeginObject()
        .Key("unit").Number(unit.unit)
        .Key("model").String(unit.model.name)
        .Key("device_type").Number(state.device_type)
        .Key("family").String(SpeaksOutputFamily(state.device_type) ? "output" : "feature");

    json.Key("plugged").BeginObject();
    // Every mode in kModeNames is looked up in the plugged list, so all three keys are always
    // present, false when not plugged.
    for (int mode = 0; mode < int(std::size(kModeNames)); ++mode) {
        const auto& plugged = unit.plugged_modes;
        json.Key(kModeNames[mode]).Bool(std::find(plugged.begin(), plugged.end(), mode) != plugged.end());
    }
    json.EndObject();

    json.Key("firmware_version").Number(state.firmware_version);
    WriteLight(json.Key("light"), state.light);
    WriteColours(json.Key("key_colours"), state.key_colours);
    WriteKeyMap(json.Key("key_map"), state.key_map);
    WriteMacros(json.Key("macros"), state.macros);
    WriteMacroSlots(json.Key("macro_slots"), state.macro_slots);
    WriteRemapSlots(json.Key("remap_slots"), state.remap_slots);

    json.Key("music").BeginObject()
        .Key("mode").Number(state.music.mode)
        .Key("colour_index").Number(state.music.colour_index)
        .Key("level").Number(state.music.level)
        .Key("reports").Number(state.music.reports)
        .EndObject();

    // The "stream" object stays open while WriteColours adds its "colours" member, and is closed
    // after it.
    json.Key("stream").BeginObject().Key("on").Bool(state.streaming).Key("frames").Number(state.streamed_frames);
    WriteColours(json.Key("colours"), state.streamed_colours);
    json.EndObject();

    json.Key("factory_resets").Number(state.factory_resets);
    json.EndObject();
}

}  // namespace

std::string EmulatorStateJson(const KeyboardEmulator& emulator) {
    JsonWriter json;
    json.BeginObject().Key("format").Number(kEmulatorStateFormat).Key("units").BeginArray();
    for (const EmulatedUnitSnapshot& unit : emulator.Snapshot()) WriteUnit(json, unit);
    json.EndArray().EndObject();
    // The whole document is one line, so a newline is appended at the end.
    return json.Text() + "\n";
}

}  // namespace tastrel
