#pragma once
// The desktop services of a real session: a StatusNotifierItem tray icon, an XDG autostart entry that
// starts this very program, and the desktop's own opener for programs, files and addresses.

#include <memory>
#include <string>

#include "app/platform/autostart.h"
#include "app/window/desktop_services.h"

namespace tastrel {

class PlatformDesktop final : public DesktopServices {
public:
    // `device_name` names the autostart entry; `program_path` is what it starts.
    PlatformDesktop(const std::string& device_name, std::string program_path);

    bool AddTrayIcon(const TrayIconContent& content, std::function<void(const TrayEvent&)> on_event) override;
    void RemoveTrayIcon() override;
    bool IsTrayIconShown() const override;

    bool SetAutostart(bool enabled) override;
    bool IsAutostartEnabled() const override;

    bool OpenWebAddress(const std::string& address) override;
    bool OpenTarget(const std::string& target) override;

private:
    Autostart autostart_;
    std::string program_path_;
    std::unique_ptr<TrayIcon> tray_;
};

}  // namespace tastrel
