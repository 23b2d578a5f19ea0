#pragma once
// The plain records the store hands to and takes from its callers, one per table row. Field order
// follows the columns of each table; texts are UTF-8.

#include <string>

namespace tastrel {

// Assignment type whose value is a macro id (t_macro_data.macro_id).
inline constexpr int kMacroAssignmentType = 3;
// The painted per-key colour set is stored under this light id.
inline constexpr int kCustomLightId = 128;
// Each user light slot (position 0..2) keeps a painted set of its own. The first slot keeps 128, so a set
// painted before the slots had sets of their own is still the first slot's.
constexpr int PaintedSetId(int slot_position) { return kCustomLightId + slot_position; }
// Lighting and music settings are shared by every user profile under this profile id.
inline constexpr int kSharedLightingProfile = 1;

struct ProfileRecord {
    int id = 0;
    std::string name;
    std::string app;
    int type = 0;
    int status = 0;

    bool operator==(const ProfileRecord&) const = default;
};

struct KeyAssignmentRecord {
    int key_id = 0;
    int profile = 0;
    int fn_layer = 0;
    int key_code = 0;
    int layout_value = 0;
    std::string layout_desc;
    int macro_type = 0;
    int macro_value = 0;
    int macro_value2 = 0;
    int macro_value3 = 0;
    std::string macro_desc;

    bool operator==(const KeyAssignmentRecord&) const = default;
};

// Extra text data of an assignment; its row id is the assignment's macro_value.
struct OtherDataRecord {
    std::string description;
    std::string param;
    int type = 0;

    bool operator==(const OtherDataRecord&) const = default;
};

struct LightRecord {
    int light_id = 0;
    int profile = 0;
    std::string name;
    int mode = 0;
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    int colorful = 0;
    int colorindex = 0;
    int color_value = 0;
    int config_func = 0;
    int reserved = 0;
    int status = 0;

    bool operator==(const LightRecord&) const = default;
};

struct KeyLightRecord {
    int keylight_id = 0;
    int profile = 0;
    int light_id = 0;
    int key_code = 0;
    int key_rgb = 0;

    bool operator==(const KeyLightRecord&) const = default;
};

struct MacroRecord {
    int macro_id = 0;
    std::string name;
    int link_count = 0;
    int play_times = 0;
    int delay_type = 0;
    int delay_time = 0;

    bool operator==(const MacroRecord&) const = default;
};

struct MacroEventRecord {
    int record_id = 0;
    int macro_id = 0;
    int type = 0;
    int record_index = 0;
    int value = 0;
    int delay_time = 0;
    std::string desc;

    bool operator==(const MacroEventRecord&) const = default;
};

struct MusicLayerRecord {
    int layer_id = 0;
    int profile = 0;
    std::string name;
    int deviceindex = 0;
    int foremode = 0;
    int fore_amplitude = 0;
    int backmode = 0;
    int backb_right = 0;

    bool operator==(const MusicLayerRecord&) const = default;
};

}  // namespace tastrel
