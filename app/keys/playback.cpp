/*
 * Plays macros and built-in functions on the virtual HID device. PlayMacro resets the device,
 * loads the macro and replays its events play_times times, pausing after each record and releasing
 * everything after each run, so no key stays held between runs or after the end. PlayRecord picks
 * the path for each record: a mouse button bit, a consumer usage for media codes, or otherwise a
 * keyboard usage.
 */
#include "app/keys/playback.h"

#include <algorithm>

#include "app/keys/builtin_functions.h"
#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"

namespace tastrel {
namespace {

void PlayRecord(const MacroEventRecord& record, VHidev& vhidev) {
    const bool pressed = record.type == kRecordKeyDown;
    // Mouse buttons (virtual keys 1, 2, 4, 5, 6) are checked first, because they have no keyboard
    // usage.
    if (const std::optional<int> button = MouseVirtualKeyToButtonBit(record.value)) {
        vhidev.SetMouseButton(*button, pressed);
        return;
    }
    // Generic modifiers are not in the usage table, so a stored 16 becomes 160 before the lookup.
    const int usage = VirtualKeyToUsage(LeftHandModifier(record.value));
    if (IsMediaCode(usage)) {
        // The optional has a value because IsMediaCode just held. Release sends consumer usage 0.
        vhidev.SetConsumer(pressed ? *MediaCodeToConsumerUsage(usage) : 0);
    } else {
        vhidev.SetKey(usage, pressed);
    }
}

}  // namespace

void PlayBuiltinFunction(int function_value, VHidev& vhidev, Sleeper& sleeper) {
    for (const FunctionKeyEvent& event : BuiltinFunctionEvents(function_value)) {
        vhidev.SetKey(event.usage, event.pressed);
        sleeper.SleepMs(kFunctionStepPauseMs);
    }
}

void PlayMacro(int macro_id, VHidev& vhidev, KeyboardDB& database, Sleeper& sleeper) {
    vhidev.ReleaseAll();
    MacroRecord macro;
    // For an unknown id the device has already been released, and nothing plays.
    if (!database.GetMacro(macro_id, macro)) return;
    for (int run = 0; run < macro.play_times; ++run) {
        for (const MacroEventRecord& record : database.GetMacroEvents(macro_id)) {
            PlayRecord(record, vhidev);
            // Even a record with delay 0 waits at least kMinimumRecordPauseMs.
            sleeper.SleepMs(std::max(record.delay_time, kMinimumRecordPauseMs));
        }
        vhidev.ReleaseAll();
    }
}

}  // namespace tastrel
