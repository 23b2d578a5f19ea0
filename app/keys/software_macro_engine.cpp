/*
 * Carries out a profile's key assignments on the virtual device while the filter withholds the
 * assigned keys. LoadTriggerTable fills rows_by_key_ from the database and sends the filter a
 * table of the same codes, stopping the monitor around the rebuild. The monitor's thread then
 * calls OnKeyEvent for each withheld press or release. By assignment type, OnKeyEvent presses keys
 * directly, plays a built-in function, queues a macro for the worker's PlayNextQueuedMacro, or
 * hands the action to the sink. Start registers the handler before it opens the filter.
 */
#include "app/keys/software_macro_engine.h"

#include <array>
#include <vector>

#include "app/keys/assignment_types.h"
#include "app/keys/key_codes.h"
#include "app/keys/playback.h"
#include "app/keys/text_paster.h"
#include "app/keys/trigger_table.h"

namespace tastrel {
namespace {

// Modifier bits of a key combination and the usages they press, in pressing order.
constexpr std::pair<int, int> kModifierUsages[] = {
    {kModifierCtrl, 0xE0}, {kModifierShift, 0xE1}, {kModifierAlt, 0xE2}, {kModifierWindows, 0xE3}};

}  // namespace

SoftwareMacroEngine::SoftwareMacroEngine(VHidev& vhidev, KeyboardDB& database,
                                         HidUsbFilter::Monitor::DeviceOpener open_filter, Sleeper& sleeper)
    : vhidev_(vhidev), database_(database), sleeper_(sleeper), monitor_(std::move(open_filter)) {}

// Takes sink_mutex_, the lock OnKeyEvent holds while calling the sink, so a cleared sink is not
// called once this returns.
void SoftwareMacroEngine::SetActionSink(ActionSink sink) {
    std::lock_guard lock(sink_mutex_);
    action_sink_ = std::move(sink);
}

// Clears any keys left held on the virtual device before the handler can press new ones; the
// result reports only whether the filter opened.
bool SoftwareMacroEngine::Start() {
    vhidev_.ReleaseAll();
    monitor_.AddProxy(this, &SoftwareMacroEngine::OnKeyEvent);
    return monitor_.Open();
}

// The monitor stops and the filter's table is cleared before rows_by_key_ is rebuilt, so the
// handler never reads the map while it changes. The new table goes out only once the map holds its
// rows, and the two after-load controls also run with the monitor stopped. With 300 assigned rows,
// only the first 256 enter both the map and the table.
void SoftwareMacroEngine::LoadTriggerTable(int profile, int fn_layer) {
    std::lock_guard lock(load_mutex_);
    // A device lost since start-up is looked for again; ReleaseAll then clears keys the previous
    // table's handler may have left held.
    if (!vhidev_.IsFound()) vhidev_.FindVirtualDevice();
    vhidev_.ReleaseAll();
    monitor_.Stop();
    // Zero-filled: WithheldKeyCodes finds no code in it.
    const std::array<std::uint8_t, kClearTriggerTableSize> clear{};
    monitor_.Control(HidUsbFilter::kSetTriggerTable, clear);

    rows_by_key_.clear();
    std::vector<int> codes;
    // A key code found in two rows takes two table entries, and the later row replaces the earlier
    // one in the map.
    for (KeyAssignmentRecord& row : database_.GetKeyAssignments(profile, fn_layer)) {
        // Rows past the table's end are not withheld, so they must not be handled either.
        if (codes.size() == kTriggerTableEntries) break;
        codes.push_back(row.key_code);
        rows_by_key_[row.key_code] = std::move(row);
    }
    const TriggerTable table = BuildTriggerTable(codes);
    monitor_.Control(HidUsbFilter::kSetTriggerTable, table);

    monitor_.Stop();
    monitor_.Control(HidUsbFilter::kAfterTableLoadFirst);
    monitor_.Control(HidUsbFilter::kAfterTableLoadSecond);
    monitor_.Start();
}

void SoftwareMacroEngine::Shutdown() {
    std::lock_guard lock(load_mutex_);
    vhidev_.ReleaseAll();
    monitor_.Stop();
    const std::array<std::uint8_t, kClearTriggerTableSize> clear{};
    monitor_.Control(HidUsbFilter::kSetTriggerTable, clear);
}

// The device is looked for again on each event, so one that came back is used; while it is
// missing, key, mouse-button and function assignments do nothing.
bool SoftwareMacroEngine::OnKeyEvent(int /*kind*/, int code, bool pressed) {
    const auto it = rows_by_key_.find(code);
    if (it == rows_by_key_.end()) return false;
    const KeyAssignmentRecord& row = it->second;
    switch (row.macro_type) {
        case kAssignmentKey:
            if (vhidev_.FindVirtualDevice()) PressKey(row, pressed);
            break;
        case kAssignmentMouseButton:
            if (vhidev_.FindVirtualDevice()) {
                // A mouse code with no button bit does nothing.
                if (const auto bit = MouseCodeToButtonBit(row.macro_value)) vhidev_.SetMouseButton(*bit, pressed);
            }
            break;
        case kAssignmentBuiltinFunction:
            // Only on press. ReleaseAll afterwards clears everything held, including keys another
            // assignment still holds.
            if (pressed && vhidev_.FindVirtualDevice()) {
                PlayBuiltinFunction(row.macro_value, vhidev_, sleeper_);
                vhidev_.ReleaseAll();
            }
            break;
        case kAssignmentMacro:
            // Only queued; the worker plays it through PlayNextQueuedMacro, so this thread does
            // not wait out the macro's pauses.
            if (pressed) queue_.Push(row.macro_value);
            break;
        case kAssignmentLaunchProgram:
        case kAssignmentOpenWebPage:
        case kAssignmentPasteText:
        case kAssignmentSwitchProfile:
            if (pressed) {
                // Held while the sink runs, so SetActionSink waits for a call in progress.
                std::lock_guard lock(sink_mutex_);
                if (action_sink_) action_sink_(row.macro_type, row.macro_value);
            }
            break;
        default:
            // Disabled, and anything we do not know: the key stays withheld and does nothing.
            break;
    }
    return false;
}

// With Ctrl and Shift bits in macro_value2, a press sends 0xE0, then 0xE1, then the key; the
// release lets go of the key, then 0xE1, then 0xE0.
void SoftwareMacroEngine::PressKey(const KeyAssignmentRecord& row, bool pressed) {
    // A combination's modifiers go down before its key and come up after it.
    if (pressed) {
        for (const auto& [bit, usage] : kModifierUsages) {
            if (row.macro_value2 & bit) vhidev_.SetKey(usage, true);
        }
    }
    // A media code goes to the consumer report as its usage on press and as 0 on release. Other
    // codes from kFirstMediaCode up send no key, but the modifiers still go down and up.
    if (IsMediaCode(row.macro_value)) {
        vhidev_.SetConsumer(pressed ? *MediaCodeToConsumerUsage(row.macro_value) : 0);
    } else if (row.macro_value < kFirstMediaCode) {
        vhidev_.SetKey(row.macro_value, pressed);
    }
    if (!pressed) {
        for (auto it = std::rbegin(kModifierUsages); it != std::rend(kModifierUsages); ++it) {
            if (row.macro_value2 & it->first) vhidev_.SetKey(it->second, false);
        }
    }
}

// True even when the device is missing, because a macro was taken from the queue; calling until
// false empties the queue.
bool SoftwareMacroEngine::PlayNextQueuedMacro() {
    const std::optional<int> macro_id = queue_.Pop();
    if (!macro_id) return false;
    // Without the virtual device the macro is dropped, as a key event would be.
    if (vhidev_.FindVirtualDevice()) PlayMacro(*macro_id, vhidev_, database_, sleeper_);
    return true;
}

// A new paster for each call. It shares vhidev_ with the key handler, whose changes go through the
// device's own mutex.
bool SoftwareMacroEngine::PasteText(ClipboardText& clipboard, const std::string& text) {
    TextPaster paster(clipboard, vhidev_, sleeper_);
    return paster.Paste(text);
}

}  // namespace tastrel
