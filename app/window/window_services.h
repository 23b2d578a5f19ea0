#pragma once
// Everything the main window works with that is not its own: the device and store objects the program
// shares, the engines, the system's device notifications, the desktop and its dialogs, the
// single-instance listener, folders and texts. The program hands in the real ones (app/program); tests
// hand in an emulated keyboard, scripted sources and their own desktop.

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "app/core/settings_store.h"
#include "app/core/single_instance.h"
#include "app/core/sleeper.h"
#include "app/device/device_monitor.h"
#include "app/device/hid_device_manager.h"
#include "app/keys/clipboard_text.h"
#include "app/keys/keyboard_hook.h"
#include "app/keys/vhidev.h"
#include "app/platform/file_chooser.h"
#include "app/store/keyboard_db.h"
#include "app/update/hand_off.h"
#include "app/update/http_client.h"
#include "app/window/desktop_services.h"
#include "app/window/program_engines.h"
#include "app/window/text_source.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/image.h"

namespace tastrel {

struct WindowServices {
    HidDeviceManager& devices;
    KeyboardDB& database;
    VHidev& vhidev;
    HttpClient& http;
    Sleeper& sleeper;
    // The program's own, lent to the window: built before it and stopped after it.
    ProgramEngines& engines;
    DesktopServices& desktop;
    FileChooser& file_chooser;
    SettingsStore settings;
    TextSource texts;
    // The product's files (without a trailing slash) and the user's data folder (ending in '/').
    std::string program_folder;
    std::string user_data_folder;

    // The start-up driver check: true when the virtual keyboard can be used.
    std::function<bool(VHidev&)> check_virtual_driver;
    std::unique_ptr<DeviceMonitor> device_monitor;
    // Opened when a page first needs it; null when there is no clipboard.
    std::function<std::unique_ptr<ClipboardText>()> open_clipboard;
    // The grab that takes the keyboard while a macro is recorded; null when none can be made.
    std::function<std::unique_ptr<KeyboardGrab>()> make_keyboard_grab;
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
    // Keys pressed with Control held in the main window that the program uses for itself (the emulated
    // keyboard's plugs); true when the key was taken. May be null.
    std::function<bool(quorvi::UINT virtual_key)> on_control_key;
    // The keyboard is the emulated one (tastrelctl --emulator asks for it).
    bool emulated_keyboard = false;
};

}  // namespace tastrel
