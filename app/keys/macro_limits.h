#pragma once
// What the program keeps a macro to, wherever its settings come from (the recorder, the macro page's
// fields, the record list's delay editor): macros are played by the worker, which nothing can interrupt,
// so one mistyped pause or repeat count must not stall every keyboard job behind it.

#include <algorithm>

namespace tastrel {

// The longest pause after a record, as the recorder measures it.
inline constexpr int kMaxMacroDelayMs = 31000;
inline constexpr int kDefaultFixedDelayMs = 10;
inline constexpr int kMinMacroPlayTimes = 1;
inline constexpr int kMaxMacroPlayTimes = 99;

// How a macro's pauses are played (t_macro_data.delay_type).
enum class MacroDelayMode { Recorded = 1, None = 2, Fixed = 3 };

inline int ClampMacroDelay(int delay_ms) { return std::clamp(delay_ms, 0, kMaxMacroDelayMs); }
inline int ClampMacroPlayTimes(int play_times) {
    return std::clamp(play_times, kMinMacroPlayTimes, kMaxMacroPlayTimes);
}

}  // namespace tastrel
