#pragma once
// The device work of the worker's keyboard jobs: send the active profile (5), the key assignments (6),
// the light mode (7), the painted key colours (8), the user light slot (9), and the factory reset (10). Each reads what it sends
// from the store at the time it runs, addresses the model in use, and runs on the worker thread.

#include <functional>
#include <string>

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "app/device/macro_reports.h"
#include "app/keys/software_macro_engine.h"
#include "app/lighting/live_light_stream.h"
#include "app/lighting/screen_light.h"
#include "app/store/keyboard_db.h"
#include "app/window/window_state.h"

namespace tastrel {

struct KeyboardJobsContext {
    HidDeviceManager& devices;
    KeyboardDB& database;
    Sleeper& sleeper;
    WindowState& state;
    SoftwareMacroEngine& engine;
    ScreenLight& screen;
    LiveLightStream& live_stream;
    // The base of the default profiles' names in the current language.
    std::function<std::string()> profile_base_name;
};

// The macros the rows run, as the key-sync sequences take them.
MacroContents MacroContentsOf(KeyboardDB& database, const std::vector<KeyAssignmentRecord>& rows);

class KeyboardJobs {
public:
    explicit KeyboardJobs(KeyboardJobsContext context) : c_(std::move(context)) {}

    // Points the device manager at the model in use; returns its connection mode (0 cable, 1 receiver,
    // 2 Bluetooth; a model without any is treated as cabled).
    int SelectModelInUse();

    void SendProfile();          // job 5
    void SendKeyAssignments();   // job 6
    void SendLighting();         // job 7
    void SendKeyColours();       // job 8
    void SendUserLightSlot();    // job 9
    void FactoryResetKeyboard(); // job 10

    // Makes sure profiles exist and one of them is active; the active one becomes the window's, on layer 0.
    void ReloadProfiles();

private:
    KeyboardJobsContext c_;
};

}  // namespace tastrel
