#pragma once
// The program's composition root: the one object that knows which real (or emulated) pieces the program
// runs on. It owns the engines, the desktop services and the file dialogs, and lends them to the main
// window through its services: the process-wide device manager, database and virtual keyboard, the X11
// key filter, keyboard grab and clipboard, udev notifications (or the emulator's), the sound server, the
// X screen, the session's tray and opener, and the folders of this installation and user.

#include <memory>

#include "app/platform/desktop_file_chooser.h"
#include "app/program/emulator_plugs.h"
#include "app/program/platform_desktop.h"
#include "app/window/program_engines.h"
#include "app/window/window_services.h"

namespace tastrel {

class KeyboardEmulator;

class ProgramServices {
public:
    // `emulator` non-null: the device manager talks to it, its plugs raise the device notifications and
    // Ctrl+1..4 in the main window plug and unplug its connections.
    ProgramServices(SingleInstance* instance, std::shared_ptr<KeyboardEmulator> emulator);
    ~ProgramServices();

    // The services for the main window; the window must go before this object.
    WindowServices ForMainWindow();

private:
    SingleInstance* instance_;
    std::shared_ptr<KeyboardEmulator> emulator_;
    EmulatorPlugs plugs_;
    PlatformDesktop desktop_;
    DesktopFileChooser files_;
    std::unique_ptr<ProgramEngines> engines_;
};

}  // namespace tastrel
