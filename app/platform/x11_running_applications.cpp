/*
 * Opens a connection for this one call and walks the client windows in list order. Windows whose
 * applications compare as the same fold into one entry, which keeps the first window's
 * application.
 */
#include "app/platform/x11_running_applications.h"

#include <algorithm>

#include "app/platform/x11_connection.h"
#include "app/platform/x11_window_properties.h"

namespace tastrel {

std::vector<RunningApplication> ListRunningApplications(int icon_size) {
    std::vector<RunningApplication> running;
    X11Connection connection;
    if (!connection.IsOpen()) return running;
    const X11WindowProperties properties(connection.Get());
    for (const unsigned long window : properties.ClientWindows()) {
        WindowApplication application = properties.ApplicationOf(window);
        if (application.IsNone()) continue;
        auto known = std::ranges::find_if(running, [&](const RunningApplication& entry) {
            return entry.application.IsSameApplication(application);
        });
        if (known == running.end()) {
            running.push_back({std::move(application), {}});
            known = running.end() - 1;
        }
        // A window without an icon leaves the entry empty, so a later window of the same
        // application can still supply one.
        if (known->icon.IsEmpty()) known->icon = properties.IconOf(window, icon_size);
    }
    return running;
}

}  // namespace tastrel
