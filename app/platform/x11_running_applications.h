#pragma once
// The applications that have windows on the desktop, for the user to choose one to link a profile to.

#include <vector>

#include "app/platform/window_application.h"

namespace tastrel {

// One entry per application among the window manager's client windows, in the order their first
// windows were mapped, with that window's title and the first icon (closest to `icon_size`) any of
// its windows offers. Reads on a connection of its own; empty without a display or a window manager
// that lists its clients.
std::vector<RunningApplication> ListRunningApplications(int icon_size);

}  // namespace tastrel
