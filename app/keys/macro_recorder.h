#pragma once
// Turns the key events of the recording hook into macro records. A held key's auto-repeat is dropped
// (one down, one up); keypad keys are told apart from the navigation keys by their scan code and
// generic modifiers become their left-hand keys. The pause before each event goes to the record before
// it: measured between the events' own time stamps (at most kMaxMacroDelayMs), the fixed delay, or none,
// as the delay mode says. Plain logic with no thread of its own: the macro page feeds it on the UI
// thread.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/keys/key_layout.h"
#include "app/keys/keyboard_hook.h"
#include "app/keys/macro_limits.h"

namespace tastrel {

struct RecordedKey {
    std::string name;  // KeyDisplayName of the key
    int type = 0;      // kRecordKeyDown or kRecordKeyUp
    int value = 0;     // virtual key
};

// What one event adds to the recording: the pause to write into the last record already recorded
// (0: leave it), then the new record, whose own pause starts at 0.
struct RecordingStep {
    int previous_delay = 0;
    RecordedKey record;
};

class MacroRecorder {
public:
    explicit MacroRecorder(KeyLayout& layout = KeyLayout::Current()) : layout_(layout) {}

    // A new recording: no key held, no event seen yet. `fixed_delay_ms` counts in the fixed mode only.
    void Start(MacroDelayMode mode, int fixed_delay_ms);

    // One event as the hook delivered it (its keyboard message and record). Nothing for other messages,
    // for keys without a virtual key, and for a repeat of a key already held.
    std::optional<RecordingStep> OnHookEvent(int keyboard_message, const KeyboardHookEvent& event);

private:
    int DelayBefore(std::uint32_t time);

    KeyLayout& layout_;
    MacroDelayMode mode_ = MacroDelayMode::Recorded;
    int fixed_delay_ms_ = kDefaultFixedDelayMs;
    std::optional<std::uint32_t> previous_time_;
    std::set<int> held_;
};

}  // namespace tastrel
