/*
 * Implements the desktop services for a real session by handing on each call. Tray requests go to
 * one owned TrayIcon, autostart goes to an Autostart made for the device name, and addresses and
 * targets go to the desktop opener, which succeeds only on Started.
 */
#include "app/program/platform_desktop.h"

#include "app/platform/desktop_opener.h"

namespace tastrel {

PlatformDesktop::PlatformDesktop(const std::string& device_name, std::string program_path)
    : autostart_(Autostart::ForDevice(device_name)), program_path_(std::move(program_path)) {}

bool PlatformDesktop::AddTrayIcon(const TrayIconContent& content, std::function<void(const TrayEvent&)> on_event) {
    // A second icon is refused while one is shown. An icon that is no longer shown is replaced by
    // a new one that carries the new event callback.
    if (tray_ && tray_->IsShown()) return false;
    tray_ = std::make_unique<TrayIcon>(std::move(on_event));
    return tray_->Add(content);
}

void PlatformDesktop::RemoveTrayIcon() {
    if (tray_) tray_->Remove();
}

bool PlatformDesktop::IsTrayIconShown() const { return tray_ && tray_->IsShown(); }

bool PlatformDesktop::SetAutostart(bool enabled) {
    return enabled ? autostart_.Enable(program_path_) : autostart_.Disable();
}

bool PlatformDesktop::IsAutostartEnabled() const { return autostart_.IsEnabled(); }

bool PlatformDesktop::OpenWebAddress(const std::string& address) {
    return DesktopOpener().OpenWebAddress(address) == OpenResult::Started;
}

bool PlatformDesktop::OpenTarget(const std::string& target) { return OpenWithDesktop(target) == OpenResult::Started; }

}  // namespace tastrel
