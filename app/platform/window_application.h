#pragma once
// The application a top-level window belongs to, as the window and its process tell: the executable
// of the process (_NET_WM_PID), the two names of WM_CLASS, and the window's title. Profiles follow
// applications, not windows: two windows of one program are one application whatever their titles.

#include <string>

#include "app/platform/window_icon.h"

namespace tastrel {

struct WindowApplication {
    // The client window; 0 when no window is in front.
    unsigned long window = 0;
    // 0 when the window names no process of this machine.
    int pid = 0;
    // The file name of the process's program ("firefox-esr"); empty when unknown.
    std::string executable;
    // WM_CLASS: the instance name ("Navigator") and the class name ("firefox-esr").
    std::string instance;
    std::string class_name;
    // UTF-8.
    std::string title;

    // No window in front, or one that names no application at all.
    bool IsNone() const { return executable.empty() && instance.empty() && class_name.empty(); }
    // Same program: executable and both class names agree. Window, process and title may differ.
    bool IsSameApplication(const WindowApplication& other) const {
        return executable == other.executable && instance == other.instance && class_name == other.class_name;
    }
    // The name a link keeps for this application: the class name, which desktop files and window
    // managers also go by, else the instance name, else the executable.
    const std::string& LinkName() const {
        if (!class_name.empty()) return class_name;
        return instance.empty() ? executable : instance;
    }
};

struct RunningApplication {
    WindowApplication application;
    // Empty when the window offers none.
    WindowIcon icon;
};

}  // namespace tastrel
