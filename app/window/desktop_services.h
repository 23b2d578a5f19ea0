#pragma once
// What the main window and its pages need of the desktop: the tray icon with its menu, the autostart
// entry, and opening programs, files and web addresses. The program's implementation sits on the platform
// services (app/program/platform_desktop.h); tests hand in their own.

#include <functional>
#include <string>

#include "app/platform/tray_icon.h"

namespace tastrel {

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Shows the tray icon. `on_event` runs on the tray's own thread, until RemoveTrayIcon returns.
    virtual bool AddTrayIcon(const TrayIconContent& content, std::function<void(const TrayEvent&)> on_event) = 0;
    virtual void RemoveTrayIcon() = 0;
    virtual bool IsTrayIconShown() const = 0;

    // Starting the program with the desktop session.
    virtual bool SetAutostart(bool enabled) = 0;
    virtual bool IsAutostartEnabled() const = 0;

    // Opens a web address in the user's browser.
    virtual bool OpenWebAddress(const std::string& address) = 0;
    // Runs a program, or opens a file or folder in the application the desktop chooses for it. The
    // target travels as one argument, never through a shell.
    virtual bool OpenTarget(const std::string& target) = 0;
};

}  // namespace tastrel
