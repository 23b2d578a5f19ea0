#pragma once
// The software macro engine: carries out the key assignments of the active profile and layer on the PC.
// The key filter withholds every assigned key and reports it; the key handler then, by the assignment's
// type, presses the mapped key, media key or mouse button on the virtual device, plays a built-in
// function, or queues a macro for the worker to play. It has no user interface: the main window starts
// it, reloads its trigger table when assignments change, and lets its worker play the queued macros.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "app/core/sleeper.h"
#include "app/keys/clipboard_text.h"
#include "app/keys/hid_usb_filter.h"
#include "app/keys/macro_queue.h"
#include "app/keys/vhidev.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

class SoftwareMacroEngine {
public:
    // Assignments that launch a program, open a web page, paste a text or switch the profile are the
    // main window's to perform; the engine hands it (assignment type, t_key_otherdata id) on each press.
    using ActionSink = std::function<void(int assignment_type, int other_data_id)>;

    SoftwareMacroEngine(VHidev& vhidev, KeyboardDB& database, HidUsbFilter::Monitor::DeviceOpener open_filter,
                        Sleeper& sleeper);
    SoftwareMacroEngine(const SoftwareMacroEngine&) = delete;
    SoftwareMacroEngine& operator=(const SoftwareMacroEngine&) = delete;

    // Called on the key monitor's thread. May be set or cleared at any time (the main window clears it
    // before it goes); a call in progress finishes first.
    void SetActionSink(ActionSink sink);

    // After the start-up driver check found the virtual device: releases every key, registers the key
    // handler and opens the filter. False when there is no filter (keys then keep their own meaning).
    bool Start();

    // Withholds the keys assigned on the profile's layer (the first 256 rows) and restarts the key
    // monitor. Call after every change of the active profile or layer and of assignments or macros.
    // Loads from several threads run one after the other.
    void LoadTriggerTable(int profile, int fn_layer);

    // For leaving the program: releases every key, stops the key monitor and gives every key back.
    void Shutdown();

    // The key handler: one press or release of a withheld key. Always false (later handlers see it too).
    bool OnKeyEvent(int kind, int code, bool pressed);

    // The worker's share: plays the oldest queued macro to the end. False when none was queued.
    bool PlayNextQueuedMacro();

    // Pastes a text assignment through the clipboard and the virtual keyboard, giving the user's own
    // clipboard text back afterwards. Blocks for the paste (about a tenth of a second, at most about a
    // second while the focused program fetches the text): call it away from the UI thread.
    bool PasteText(ClipboardText& clipboard, const std::string& text);

    MacroQueue& Queue() { return queue_; }
    HidUsbFilter::Monitor& Monitor() { return monitor_; }

private:
    void PressKey(const KeyAssignmentRecord& row, bool pressed);

    VHidev& vhidev_;
    KeyboardDB& database_;
    Sleeper& sleeper_;
    std::mutex sink_mutex_;
    ActionSink action_sink_;
    MacroQueue queue_;
    std::mutex load_mutex_;
    // Read by the key handler; rebuilt only while the monitor's thread is stopped.
    std::unordered_map<int, KeyAssignmentRecord> rows_by_key_;
    // Last, so its thread ends before anything it uses goes.
    HidUsbFilter::Monitor monitor_;
};

}  // namespace tastrel
