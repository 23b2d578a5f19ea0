#pragma once
// The emulated keyboards' state as one JSON document, for checks from outside the process: end-to-end
// tests and bug reports read it from the file `tastrel --emulator --emulator-state PATH` keeps.
//
// The document is compact (one line, ending in a newline):
//   {"format": 1, "units": [unit, ...]}      units in the order of their numbers
// Each unit:
//   "unit"              its number, from 1
//   "model"             the model's name ("TastrelK1"); "device_type" its type (201)
//   "family"            the command family its firmware speaks: "output" (types up to 200) or "feature"
//   "plugged"           {"cable": bool, "receiver": bool, "bluetooth": bool}
//   "firmware_version"  the release number it reports, major × 256 + minor (258 for 1.2)
//   "light"             {"mode", "brightness", "speed", "direction", "colour": "#RRGGBB", "colourful": bool,
//                        "colour_index", "user_slot"}, numbers as the keyboard received them on the wire
//   "key_colours"       the painted per-key colours: 110 "#RRGGBB" strings, by light index
//   "key_map"           output family: the entries that are not the default, each {"index": hardware index,
//                        "kind": "default" | "remap" | "macro" | "0xNN" for a kind byte it does not know,
//                        "value": the usage of a remap (0 disables the key) or the index of a macro}
//   "macros"            output family: [{"index", "repeat", "events": [event, ...]}], by index
//   "macro_slots"       feature family: the occupied macro and function slots,
//                        [{"slot": 1..13, "key", "repeat", "events": [event, ...]}]
//   "remap_slots"       feature family: the occupied remap slots, [{"slot": 1..10, "key", "value"}]
//   "music"             {"mode", "colour_index", "level", "reports": how many level reports it took}
//   "stream"            {"on": switched to streamed colours, "frames": whole frames shown,
//                        "colours": the last frame, 110 "#RRGGBB" strings by light index}
//   "factory_resets"    how many factory resets it took
// An event is {"usage": HID usage, "pressed": false for a release, "delay_ms"}.
// Every unit carries every field, whatever its family. Fields may be added; a field that changes its
// meaning or goes away raises "format".

#include "emulator/keyboard_emulator.h"

#include <string>

namespace tastrel {

inline constexpr int kEmulatorStateFormat = 1;

std::string EmulatorStateJson(const KeyboardEmulator& emulator);

}  // namespace tastrel
