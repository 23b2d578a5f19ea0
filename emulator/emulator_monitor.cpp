/*
 * Wraps the emulator's listener registration: Start registers one non-empty callback and keeps its
 * id (0 meaning none), Stop removes it, and destruction calls Stop.
 */
#include "emulator/emulator_monitor.h"

namespace tastrel {

EmulatorMonitor::EmulatorMonitor(std::shared_ptr<KeyboardEmulator> emulator) : emulator_(std::move(emulator)) {}

EmulatorMonitor::~EmulatorMonitor() {
    Stop();
}

bool EmulatorMonitor::Start(DeviceChangeCallback callback) {
    if (listener_ != 0 || !callback) return false;
    listener_ = emulator_->AddListener(std::move(callback));
    return true;
}

void EmulatorMonitor::Stop() {
    if (listener_ == 0) return;
    emulator_->RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace tastrel
