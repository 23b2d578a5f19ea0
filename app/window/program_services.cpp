/*
 * Assembles the window's services from process-wide singletons and the real platform pieces. When
 * an emulator is given, it becomes the device backend and the source of notifications. The music,
 * visualizer and screen sources are left null, so the engines fall back to their defaults.
 */
#include "app/window/program_services.h"

#include <filesystem>

#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/device/udev_hidraw_monitor.h"
#include "app/keys/driver_tool.h"
#include "app/keys/x11_key_filter.h"
#include "app/update/hand_off.h"
#include "app/window/platform_desktop.h"
#include "emulator/emulator_monitor.h"

namespace tastrel {
namespace {

std::string RunningProgramPath() {
    std::error_code error;
    // Reads the /proc/self/exe link for the running program's path; if the link cannot be read, it
    // falls back to the tastrel file in the program folder.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? ProgramFolderSlash() + "tastrel" : path.string();
}

HttpClient& ProgramHttpClient() {
    // A function-local static, built on first use and shared by every set of services this process
    // makes.
    static HttpClient client;
    return client;
}

}  // namespace

WindowServices MakeProgramServices(SingleInstance* instance, std::shared_ptr<KeyboardEmulator> emulator) {
    HidDeviceManager& devices = HidDeviceManager::Instance();
    std::unique_ptr<DeviceMonitor> monitor;
    if (emulator) {
        // The shared device manager is pointed at the emulator here, and an EmulatorMonitor over
        // it replaces the udev monitor as the notification source.
        devices.SetBackend(emulator);
        monitor = std::make_unique<EmulatorMonitor>(emulator);
    } else {
        monitor = std::make_unique<UdevHidrawMonitor>();
    }
    const std::string device_name = ProcessState::Instance().DeviceName();
    return WindowServices{
        .devices = devices,
        .database = KeyboardDB::Instance(),
        .vhidev = VHidev::Instance(),
        .http = ProgramHttpClient(),
        .sleeper = RealSleeper::Instance(),
        .settings = SettingsStore::ForCurrentDevice(),
        .texts = ProgramTexts(),
        .program_folder = ProgramFolder(),
        .user_data_folder = UserDataFolder(),
        .open_key_filter = [] { return std::unique_ptr<HidUsbFilter::FilterDevice>(X11KeyFilter::Open()); },
        .check_virtual_driver =
            [](VHidev& vhidev) {
                // The driver tool is built again on each check, over the default folder.
                DriverTool tool(DriverTool::DefaultFolder());
                return CheckVirtualDriver(vhidev, tool);
            },
        .device_monitor = std::move(monitor),
        .music_capture_source = nullptr,
        .visualizer_source = nullptr,
        .screen_grabber = nullptr,
        .desktop = std::make_unique<PlatformDesktop>(device_name, RunningProgramPath()),
        .instance = instance,
        .end_process = [](int exit_code) { EndProcessNow(exit_code); },
        .start_program = StartProgramDetached,
        .background = {},
        .on_first_frame = nullptr,
        .emulator = std::move(emulator),
    };
}

}  // namespace tastrel
