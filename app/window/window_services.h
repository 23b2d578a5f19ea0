#pragma once
// Everything the main window works with that is not its own: the device, store and key engines the
// program shares, the system's sources of sound, screen and device notifications, the desktop, the
// single-instance listener, folders and texts. The program hands in the real ones (program_services.h);
// tests hand in an emulated keyboard, scripted sources and their own desktop.

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "app/core/settings_store.h"
#include "app/core/single_instance.h"
#include "app/core/sleeper.h"
#include "app/device/device_monitor.h"
#include "app/device/hid_device_manager.h"
#include "app/keys/hid_usb_filter.h"
#include "app/keys/vhidev.h"
#include "app/lighting/loopback_source.h"
#include "app/lighting/screen_light.h"
#include "app/store/keyboard_db.h"
#include "app/update/hand_off.h"
#include "app/update/http_client.h"
#include "app/window/desktop_services.h"
#include "app/window/text_source.h"
#include "quorviui/render/image.h"

namespace tastrel {

class KeyboardEmulator;

struct WindowServices {
    HidDeviceManager& devices;
    KeyboardDB& database;
    VHidev& vhidev;
    HttpClient& http;
    Sleeper& sleeper;
    SettingsStore settings;
    TextSource texts;
    // The product's files (without a trailing slash) and the user's data folder (ending in '/').
    std::string program_folder;
    std::string user_data_folder;

    HidUsbFilter::Monitor::DeviceOpener open_key_filter;
    // The start-up driver check: true when the virtual keyboard can be used.
    std::function<bool(VHidev&)> check_virtual_driver;
    std::unique_ptr<DeviceMonitor> device_monitor;
    // Null sources capture the default output through the sound server; a null grabber factory reads
    // the X screen.
    std::unique_ptr<LoopbackSource> music_capture_source;
    std::unique_ptr<LoopbackSource> visualizer_source;
    ScreenLight::GrabberFactory screen_grabber;
    std::unique_ptr<DesktopServices> desktop;
    // Answers "show" requests of later starts; may be null.
    SingleInstance* instance = nullptr;
    // How the program ends itself, and how it starts an installer before that.
    std::function<void(int exit_code)> end_process;
    ProgramStarter start_program;
    // The window background, being decoded ahead of time (window_background.h); when it is not valid
    // the window loads the picture itself.
    std::future<std::unique_ptr<quorvi::Image>> background;
    // Called once, when the main window's first frame is on the screen (start-up measurements).
    std::function<void()> on_first_frame;
    // `tastrel --emulator`: the emulated keyboard whose connections the window plugs and unplugs.
    std::shared_ptr<KeyboardEmulator> emulator;
};

}  // namespace tastrel
