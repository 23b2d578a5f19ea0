/*
 * Runs tastrelctl commands without the window program, using the window's job code. The
 * constructor wires KeyboardJobs to this object's state, macro engine, screen and live stream, and
 * gives the worker only the profile, lighting and key-colour jobs. Open must come before Run: it
 * finds the keyboard, loads its layout and opens that model's database.
 */
#include "app/program/standalone_control.h"

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/device/device_presence.h"
#include "app/keys/vhidev.h"
#include "app/window/job_table.h"

namespace tastrel {
namespace {

// The base of the default profiles' names.
constexpr int kProfileText = 65;

}  // namespace

StandaloneControl::StandaloneControl(StandaloneSources sources)
    : s_(std::move(sources)),
      macros_(VHidev::Instance(), s_.database, nullptr, s_.sleeper),
      screen_(),
      live_stream_(s_.devices, s_.sleeper),
      jobs_(KeyboardJobsContext{s_.devices, s_.database, s_.sleeper, state_, macros_, screen_, live_stream_,
                                [this] { return ProfileBaseName(); }}),
      worker_(*this) {
    // The profile job of a running program also loads its key monitor and live streams; alone, the
    // stored active profile is all there is to apply.
    worker_.SetJobWork(kJobSendProfile, [this] { jobs_.ReloadProfiles(); });
    worker_.SetJobWork(kJobSendLighting, [this] { jobs_.SendLighting(); });
    worker_.SetJobWork(kJobSendKeyColours, [this] { jobs_.SendKeyColours(); });
}

StandaloneControl::~StandaloneControl() = default;

void StandaloneControl::Open() {
    product_ = LoadProductDescription(s_.program_folder);
    AddConnectionFilters(s_.devices, product_.connection_modes);
    presence_.SetEntries(ConnectionEntriesOf(product_.connection_modes));
    const PresenceSnapshot snapshot = presence_.Refresh(s_.devices);
    const std::vector<int>& present = snapshot.presence.present_device_types;
    auto layout = std::make_shared<LayoutState>();
    const LayoutLoadResult result =
        LoadLayout(s_.program_folder, product_.keyboards, present.empty() ? kKeyboardDeviceType : present.front(), *layout);
    state_.device_type = result.device_type;
    state_.SetKeyboardName(result.keyboard_name);
    state_.SetLayout(layout);
    // A database that is already open is closed first, so the one opened next belongs to the
    // keyboard just found.
    if (s_.database.IsOpen()) s_.database.Close();
    s_.database.OpenFor(s_.user_data_folder, result.keyboard_name);
    s_.database.SetDeviceType(result.device_type);
    jobs_.ReloadProfiles();
    LightRecord light;
    const int mode = s_.database.GetActiveLightMode(kSharedLightingProfile);
    // Mode 0 means no active light mode is stored. A mode whose record is missing is skipped too,
    // leaving the state's light mode as it was.
    if (mode != 0 && s_.database.GetLight(kSharedLightingProfile, mode, light)) state_.ChooseLightMode(mode, light.config_func);
}

ControlAnswer StandaloneControl::Run(const std::vector<std::string>& args) {
    CommandOutcome outcome = RunControlCommand(*this, args);
    if (outcome.answer.status != kExitOk) return outcome.answer;
    for (const int job : outcome.jobs) worker_.QueueJob(job);
    // Drains the worker on the calling thread: passes run until RunPass reports false.
    while (worker_.RunPass()) {
    }
    // Presence is checked only after jobs have run. A command whose jobs ran while the keyboard
    // was not ready answers kExitNoKeyboard, and a command with no jobs keeps its own answer.
    if (!outcome.jobs.empty() && !KeyboardReady()) {
        return {kExitNoKeyboard, "", "tastrelctl: the keyboard went away before it took the change\n"};
    }
    return outcome.answer;
}

std::vector<std::string> StandaloneControl::PresentKeyboards() const {
    return KeyboardNames(product_, presence_.LastSnapshot().presence.present_device_types);
}

std::optional<int> StandaloneControl::FirmwareVersion() {
    // The model in use is selected before the device manager is queried.
    jobs_.SelectModelInUse();
    const std::optional<std::uint16_t> version = s_.devices.QueryFirmwareVersion();
    return version ? std::optional<int>(*version) : std::nullopt;
}

std::string StandaloneControl::ProfileBaseName() const {
    return LanguageText(ProgramFolderSlash(), ProcessState::Instance().LanguageId(), kProfileText);
}

}  // namespace tastrel
