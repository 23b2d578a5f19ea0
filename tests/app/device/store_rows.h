#pragma once
// Store rows as the sequences get them: assignment rows, macros, light settings.

#include "app/device/macro_reports.h"

namespace tastrel::testing {

inline KeyAssignmentRecord Row(int key_code, int macro_type, int macro_value) {
    KeyAssignmentRecord row;
    row.key_code = key_code;
    row.macro_type = macro_type;
    row.macro_value = macro_value;
    return row;
}

// Presses and releases the letters from virtual key `first_key` on, 20 ms apart, `records` records in all.
inline MacroContent Typing(int first_key, int records, int play_times = 1) {
    MacroContent macro{play_times, {}};
    for (int i = 0; i < records; ++i) {
        const int key = first_key + (i / 2) % 26;
        macro.records.push_back({0, 0, i % 2 == 0 ? kRecordKeyDown : kRecordKeyUp, i, key, 20, ""});
    }
    return macro;
}

inline LightRecord Light(int mode, int colorindex, int direction, int speed, int brightness, int colorful = 1,
                         int config_func = 0x3F, int color_value = 0x00302010) {
    LightRecord light;
    light.mode = mode;
    light.colorindex = colorindex;
    light.direction = direction;
    light.speed = speed;
    light.brightness = brightness;
    light.colorful = colorful;
    light.config_func = config_func;
    light.color_value = color_value;
    return light;
}

}  // namespace tastrel::testing
