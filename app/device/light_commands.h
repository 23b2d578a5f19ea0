#pragma once
// Sequences that set the keyboard's lights and reset it, choosing the report form by the keyboard's
// device type and connection mode. Each returns true when every report went out; nothing is sent to
// device types of 300 and above.

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "app/device/light_reports.h"

#include <span>

namespace tastrel {

// The stored light mode. Output family: the mode select when `mode_already_selected` is false (the first
// update after choosing a mode), otherwise the parameters; the caller then marks the mode selected.
// Feature family: one paced feature report by cable, one framed payload over the air.
bool SendLightUpdate(HidDeviceManager& manager, int device_type, int connection_mode, const LightRecord& light,
                     int user_light_slot, bool mode_already_selected);

// The user light slot of the output family (paced feature report).
bool SendUserLightSlot(HidDeviceManager& manager, const LightRecord& light, int slot_position);

// The painted per-key colours: eight 0x8B chunks, each after 1 ms, stopping at the first that fails.
bool UploadKeyColours(HidDeviceManager& manager, Sleeper& sleeper, std::span<const KeyColour> colours);

// Factory reset. Feature family: by cable 0xF0 then 100 ms; over the air the reset frame, 1600 ms for the
// keyboard to wipe its settings, then the closing frame. Output family: 0xFF then 100 ms.
bool ResetKeyboard(HidDeviceManager& manager, Sleeper& sleeper, int device_type, int connection_mode);

// The loudness level for on-keyboard music lighting, unpaced: it goes out with every audio packet.
bool SendMusicLevel(HidDeviceManager& manager, int music_mode, int colour_index, int level);

}  // namespace tastrel
