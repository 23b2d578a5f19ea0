#include "app/keys/macro_recorder.h"

#include <utility>

#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"
#include "app/keys/key_names.h"

namespace tastrel {

void MacroRecorder::Start(MacroDelayMode mode, int fixed_delay_ms) {
    mode_ = mode;
    fixed_delay_ms_ = ClampMacroDelay(fixed_delay_ms);
    previous_time_.reset();
    held_.clear();
}

std::optional<RecordingStep> MacroRecorder::OnHookEvent(int keyboard_message, const KeyboardHookEvent& event) {
    const bool down = keyboard_message == kKeyDownMessage || keyboard_message == kSysKeyDownMessage;
    const bool up = keyboard_message == kKeyUpMessage || keyboard_message == kSysKeyUpMessage;
    if (!down && !up) return std::nullopt;
    const int key = LeftHandModifier(NormalizeKeypadKey(event.virtual_key, event.scan_code, event.extended));
    if (key == 0) return std::nullopt;
    if (down) {
        // A key already held repeats: the press was recorded when it went down.
        if (!held_.insert(key).second) return std::nullopt;
    } else {
        held_.erase(key);
    }
    return RecordingStep{DelayBefore(event.time), {KeyDisplayName(key, layout_), down ? kRecordKeyDown : kRecordKeyUp, key}};
}

int MacroRecorder::DelayBefore(std::uint32_t time) {
    const std::optional<std::uint32_t> previous = std::exchange(previous_time_, time);
    switch (mode_) {
        case MacroDelayMode::Fixed: return fixed_delay_ms_;
        case MacroDelayMode::None: return 0;
        case MacroDelayMode::Recorded: break;
    }
    if (!previous) return 0;
    // The clock is the X server's millisecond counter, which wraps after 49 days: the unsigned difference
    // is right across the wrap.
    const std::uint32_t elapsed = time - *previous;
    return elapsed > std::uint32_t(kMaxMacroDelayMs) ? kMaxMacroDelayMs : int(elapsed);
}

}  // namespace tastrel
