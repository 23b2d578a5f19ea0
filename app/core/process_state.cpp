/*
 * Keeps the device name in a single function-local static created on first use, guarded by a mutex
 * because other threads read it.
 */
#include "app/core/process_state.h"

namespace tastrel {

ProcessState& ProcessState::Instance() {
    static ProcessState state;
    return state;
}

std::string ProcessState::DeviceName() const {
    std::lock_guard lock(mutex_);
    return device_name_;
}

void ProcessState::SetDeviceName(std::string_view name) {
    std::lock_guard lock(mutex_);
    device_name_ = name;
}

}  // namespace tastrel
