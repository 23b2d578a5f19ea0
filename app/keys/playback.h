#pragma once
// Playing keys through the virtual keyboard: the built-in functions (a shortcut such as Ctrl + C) and
// recorded macros. Pauses go through the Sleeper, so tests check the pacing without waiting for it.

#include "app/core/sleeper.h"
#include "app/keys/vhidev.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

inline constexpr int kFunctionStepPauseMs = 10;
// Even a record stored without delay pauses this long, so the receiving program sees each change.
inline constexpr int kMinimumRecordPauseMs = 5;

// Presses the function's keys in order and releases them in reverse, each change followed by a 10 ms
// pause. A value outside 1..15 plays nothing.
void PlayBuiltinFunction(int function_value, VHidev& vhidev, Sleeper& sleeper);

// Plays a macro to the end: releases every key, then runs its records play_times times (each run reads
// them afresh, in record order), pausing each record's delay (at least 5 ms) and releasing every key after
// each run. Records of the mouse buttons' virtual keys press and release those buttons. A macro that does
// not exist plays nothing.
void PlayMacro(int macro_id, VHidev& vhidev, KeyboardDB& database, Sleeper& sleeper);

}  // namespace tastrel
