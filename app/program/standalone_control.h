#pragma once
// tastrelctl without the window program: it finds the keyboard as the window does, opens the model's
// database and runs a command's jobs on a worker of its own, pass by pass on the calling thread. The
// jobs that belong to a running program (its key monitor's trigger table, the screen and music streams)
// are left to the program's next start, which applies the stored profile and light mode.

#include <memory>
#include <string>

#include "app/core/product_description.h"
#include "app/window/control_commands.h"
#include "app/window/keyboard_jobs.h"
#include "app/window/presence_tracker.h"
#include "app/keys/software_macro_engine.h"
#include "app/lighting/live_light_stream.h"
#include "app/lighting/screen_light.h"
#include "app/window/worker.h"

namespace tastrel {

struct StandaloneSources {
    HidDeviceManager& devices;
    KeyboardDB& database;
    Sleeper& sleeper;
    // The product's files (without a trailing slash) and the user's data folder (ending in '/').
    std::string program_folder;
    std::string user_data_folder;
    bool emulated = false;
};

class StandaloneControl final : public ControlHost, private WorkerHost {
public:
    explicit StandaloneControl(StandaloneSources sources);
    ~StandaloneControl();

    // Finds the keyboard, loads its layout and opens its database.
    void Open();
    // Runs the command and its jobs.
    ControlAnswer Run(const std::vector<std::string>& args);

    KeyboardDB& Database() override { return s_.database; }
    WindowState& State() override { return state_; }
    std::string ProgramFolderSlash() const override { return s_.program_folder + "/"; }
    bool KeyboardReady() const override { return DeviceFound() && ListedDeviceFound(); }
    int ConnectionMode() const override { return presence_.LastSnapshot().decision.connection_mode; }
    std::vector<std::string> PresentKeyboards() const override;
    std::optional<int> FirmwareVersion() override;
    bool Emulated() const override { return s_.emulated; }
    std::string ProfileBaseName() const override;

private:
    bool DeviceFound() const override { return presence_.DeviceFound(); }
    bool ListedDeviceFound() const override { return presence_.ListedDeviceFound(); }
    bool WantsLiveLighting() const override { return false; }
    void StepLiveLighting() override {}
    bool HasQueuedMacro() override { return false; }
    void PlayQueuedMacro() override {}
    void SetWindowEnabled(bool) override {}
    void EndWaitDialog(int) override {}

    StandaloneSources s_;
    WindowState state_;
    PresenceTracker presence_;
    ProductDescription product_;
    // Only for the jobs' sake: nothing here starts them. (Not the whole ProgramEngines: its sound
    // capture would have tastrelctl load the sound libraries on every run.)
    SoftwareMacroEngine macros_;
    ScreenLight screen_;
    LiveLightStream live_stream_;
    KeyboardJobs jobs_;
    Worker worker_;
};

}  // namespace tastrel
