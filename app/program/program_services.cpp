/*
 * Builds the program's objects once. The constructor picks the device backend and sets up the
 * plugs, desktop services and engines, and ForMainWindow lends the window these along with the
 * process-wide singletons. Members start in declaration order, so emulator_ is set, and registered
 * as the device manager's backend, before plugs_ copies it and before engines_ is made. Each call
 * to ForMainWindow creates a new device monitor and moves it into the returned services.
 */
#include "app/program/program_services.h"

#include <filesystem>

#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/device/udev_hidraw_monitor.h"
#include "app/keys/driver_tool.h"
#include "app/keys/x11_clipboard.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/x11_keyboard_grab.h"
#include "app/update/hand_off.h"
#include "emulator/emulator_monitor.h"
#include "emulator/keyboard_emulator.h"

namespace tastrel {
namespace {

std::string RunningProgramPath() {
    std::error_code error;
    // /proc/self/exe names the running binary. If it cannot be read, the installation folder's
    // tastrel is assumed, so the autostart entry still has a path to start.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? ProgramFolderSlash() + "tastrel" : path.string();
}

HttpClient& ProgramHttpClient() {
    // A function-local static, so there is one client for the process, made on first use and
    // shared by every call of ForMainWindow.
    static HttpClient client;
    return client;
}

// The device manager must know its backend before anything talks to a keyboard.
std::shared_ptr<KeyboardEmulator> UseBackend(std::shared_ptr<KeyboardEmulator> emulator) {
    // With no emulator, SetBackend is not called. Returning the pointer lets this run inside the
    // member initializer list, ahead of plugs_ and engines_.
    if (emulator) HidDeviceManager::Instance().SetBackend(emulator);
    return emulator;
}

}  // namespace

ProgramServices::ProgramServices(SingleInstance* instance, std::shared_ptr<KeyboardEmulator> emulator)
    : instance_(instance),
      emulator_(UseBackend(std::move(emulator))),
      plugs_(emulator_),
      desktop_(ProcessState::Instance().DeviceName(), RunningProgramPath()),
      engines_(std::make_unique<ProgramEngines>(EngineSources{
          .devices = HidDeviceManager::Instance(),
          .database = KeyboardDB::Instance(),
          .vhidev = VHidev::Instance(),
          .sleeper = RealSleeper::Instance(),
          .open_key_filter = [] { return std::unique_ptr<HidUsbFilter::FilterDevice>(X11KeyFilter::Open()); },
          .music_capture_source = nullptr,
          .visualizer_source = nullptr,
          .screen_grabber = nullptr,
      })) {}

ProgramServices::~ProgramServices() = default;

WindowServices ProgramServices::ForMainWindow() {
    std::unique_ptr<DeviceMonitor> monitor;
    // The monitor follows the backend: the emulator's own notifications when emulating, otherwise
    // a UdevHidrawMonitor.
    if (emulator_) {
        monitor = std::make_unique<EmulatorMonitor>(emulator_);
    } else {
        monitor = std::make_unique<UdevHidrawMonitor>();
    }
    return WindowServices{
        .devices = HidDeviceManager::Instance(),
        .database = KeyboardDB::Instance(),
        .vhidev = VHidev::Instance(),
        .http = ProgramHttpClient(),
        .sleeper = RealSleeper::Instance(),
        .engines = *engines_,
        .desktop = desktop_,
        .file_chooser = files_,
        .settings = SettingsStore::ForCurrentDevice(),
        .texts = ProgramTexts(),
        .program_folder = ProgramFolder(),
        .user_data_folder = UserDataFolder(),
        .check_virtual_driver =
            [](VHidev& vhidev) {
                // A new DriverTool is made from its default folder on each check, rather than kept
                // by this object.
                DriverTool tool(DriverTool::DefaultFolder());
                return CheckVirtualDriver(vhidev, tool);
            },
        .device_monitor = std::move(monitor),
        .open_clipboard = [] { return std::unique_ptr<ClipboardText>(X11Clipboard::Open()); },
        .make_keyboard_grab = [] { return std::unique_ptr<KeyboardGrab>(std::make_unique<X11KeyboardGrab>()); },
        .instance = instance_,
        .end_process = [](int exit_code) { EndProcessNow(exit_code); },
        .start_program = StartProgramDetached,
        .background = {},
        .on_first_frame = nullptr,
        .on_control_key = [this](quorvi::UINT vkey) { return plugs_.OnControlKey(vkey); },
        .emulated_keyboard = emulator_ != nullptr,
    };
}

}  // namespace tastrel
