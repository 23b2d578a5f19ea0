#pragma once
// Notices real keyboards coming and going: a libudev monitor on the hidraw subsystem, turned into the
// interface names of the hidapi backend (HID#VID_..&PID_..&MI_..#/dev/hidrawN).

#include "app/device/device_monitor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

struct udev;
struct udev_device;
struct udev_monitor;

namespace tastrel {

struct HidIdentity {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;

    bool operator==(const HidIdentity&) const = default;
};

// The ids of a HID device's HID_ID property, "BBBB:VVVVVVVV:PPPPPPPP" (bus, vendor, product in hex).
std::optional<HidIdentity> ParseHidId(std::string_view hid_id);

class UdevHidrawMonitor final : public DeviceMonitor {
public:
    UdevHidrawMonitor();
    ~UdevHidrawMonitor() override;
    UdevHidrawMonitor(const UdevHidrawMonitor&) = delete;
    UdevHidrawMonitor& operator=(const UdevHidrawMonitor&) = delete;

    bool Start(DeviceChangeCallback callback) override;
    void Stop() override;

private:
    struct UdevDeleter {
        void operator()(udev* context) const;
    };
    struct MonitorDeleter {
        void operator()(udev_monitor* monitor) const;
    };

    void RememberPresentDevices();
    void Run(DeviceChangeCallback callback);
    void HandleEvent(udev_device* device, const DeviceChangeCallback& callback);

    std::unique_ptr<udev, UdevDeleter> udev_;
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor_;
    int wake_fd_ = -1;
    std::thread thread_;
    // Node -> interface name of the devices we know, so a removal (whose parents are already gone)
    // still reports the name its arrival had. Only the monitor thread touches it while running.
    std::map<std::string, std::string> names_by_node_;
};

}  // namespace tastrel
