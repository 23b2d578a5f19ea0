#pragma once
// A source of device-change notifications: the udev monitor for real keyboards, the emulator for
// emulated ones. Both report the synthesised interface name of every HID interface that comes or goes.
// The callback runs on the monitor's own thread (udev) or on the thread that plugs the emulated unit;
// the main window posts what it gets to its UI thread.

#include "app/device/device_presence.h"

#include <functional>
#include <string>

namespace tastrel {

using DeviceChangeCallback = std::function<void(DeviceChange change, const std::string& interface_name)>;

class DeviceMonitor {
public:
    virtual ~DeviceMonitor() = default;
    // False when the monitor cannot run (or already runs); no notifications come then.
    virtual bool Start(DeviceChangeCallback callback) = 0;
    // After Stop returns the callback is not called any more.
    virtual void Stop() = 0;
};

}  // namespace tastrel
