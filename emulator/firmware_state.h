#pragma once
// What an emulated keyboard remembers, in the form a test can read. Values are kept as the keyboard
// received them on the wire (zero-based speed and brightness of the feature family, the raw colour index),
// so a test compares them with the reports the program meant to send.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace tastrel {

inline constexpr int kEmulatedKeyCount = 110;  // keys the colour tables and the key map reach

// Keyboards of type up to 200 speak the output-report family, the later ones the feature-report family.
inline constexpr bool SpeaksOutputFamily(int device_type) {
    return device_type <= 200;
}

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb&) const = default;
};

// Feature family: one event of a macro/function slot, as [usage][delay byte].
struct SlotEvent {
    std::uint8_t usage = 0;
    std::uint8_t delay_code = 0;

    bool Release() const { return (delay_code & 0x80) != 0; }
    // The pause the delay byte stands for: count × 10, 50, 100 or 1000 ms.
    int DelayMs() const;
    bool operator==(const SlotEvent&) const = default;
};

struct MacroSlot {
    std::uint8_t key = 0;  // 0: free
    std::uint8_t repeat = 0;
    std::vector<SlotEvent> events;

    bool operator==(const MacroSlot&) const = default;
};

struct RemapSlot {
    std::uint8_t key = 0;  // 0: free
    std::uint8_t value = 0;

    bool operator==(const RemapSlot&) const = default;
};

// Output family: a macro or function stored under an index by 0x8E.
struct IndexedMacroEvent {
    std::uint8_t usage = 0;
    bool pressed = false;
    int delay_ms = 0;

    bool operator==(const IndexedMacroEvent&) const = default;
};

struct IndexedMacro {
    std::uint8_t repeat = 0;
    std::vector<IndexedMacroEvent> events;

    bool operator==(const IndexedMacro&) const = default;
};

// Output family: the key map entry of one hardware index.
inline constexpr std::uint8_t kKeyMapDefault = 0x00;
inline constexpr std::uint8_t kKeyMapRemap = 0x20;  // value: usage (0: disabled)
inline constexpr std::uint8_t kKeyMapMacro = 0x40;  // value: macro index

struct KeyMapEntry {
    std::uint8_t value = 0;
    std::uint8_t kind = kKeyMapDefault;

    bool operator==(const KeyMapEntry&) const = default;
};

struct LightState {
    int mode = 1;
    int colour_index = 0;
    int direction = 0;
    int speed = 0;
    int brightness = 0;
    int slot = 0;
    bool colourful = true;
    Rgb colour{0xFF, 0x00, 0x00};

    bool operator==(const LightState&) const = default;
};

struct MusicState {
    int mode = 0;
    int colour_index = 0;
    int level = 0;
    int reports = 0;

    bool operator==(const MusicState&) const = default;
};

struct FirmwareState {
    int device_type = 0;
    std::uint16_t firmware_version = 0;

    // Feature family.
    std::array<MacroSlot, 13> macro_slots{};
    std::array<RemapSlot, 10> remap_slots{};

    // Output family.
    std::map<int, IndexedMacro> macros;
    std::array<KeyMapEntry, kEmulatedKeyCount> key_map{};

    LightState light;
    std::array<Rgb, kEmulatedKeyCount> key_colours{};  // painted per-key colours (0x8B)

    bool streaming = false;  // switched to streamed colours (0xF0 F4 01)
    std::array<Rgb, kEmulatedKeyCount> streamed_colours{};
    int streamed_frames = 0;

    MusicState music;
    int factory_resets = 0;
};

}  // namespace tastrel
