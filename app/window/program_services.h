#pragma once
// The main window's services as the program runs them: the process-wide device manager, database and
// virtual keyboard, the X11 key filter, udev notifications (or the emulator's), the sound server, the
// session's tray, and the folders of this installation and user.

#include <memory>

#include "app/window/window_services.h"

namespace tastrel {

class KeyboardEmulator;

// `emulator` non-null: the device manager talks to it and its plugs raise the notifications.
WindowServices MakeProgramServices(SingleInstance* instance, std::shared_ptr<KeyboardEmulator> emulator);

}  // namespace tastrel
