#pragma once
// Device-change notifications of emulated units, through the same interface as the udev monitor, so the
// main window handles plugging an emulated keyboard exactly as plugging a real one.

#include "app/device/device_monitor.h"
#include "emulator/keyboard_emulator.h"

#include <memory>

namespace tastrel {

class EmulatorMonitor final : public DeviceMonitor {
public:
    explicit EmulatorMonitor(std::shared_ptr<KeyboardEmulator> emulator);
    ~EmulatorMonitor() override;
    EmulatorMonitor(const EmulatorMonitor&) = delete;
    EmulatorMonitor& operator=(const EmulatorMonitor&) = delete;

    bool Start(DeviceChangeCallback callback) override;
    void Stop() override;

private:
    std::shared_ptr<KeyboardEmulator> emulator_;
    int listener_ = 0;
};

}  // namespace tastrel
