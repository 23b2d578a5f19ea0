/*
 * Wraps one emulated keyboard for a test. The constructor registers one device-manager filter per
 * connection identity of the model, plugs the cable, and only then selects the model's device
 * type. Plug refreshes the manager and then empties both the emulator trace and the recorded
 * pauses, so afterwards a test sees only the traffic and pauses that it causes itself.
 */
#pragma once
// One emulated keyboard behind a device manager that knows its identities, plugged by cable, with every
// pause recorded instead of waited for.

#include "app/core/sleeper.h"
#include "app/device/hid_device_manager.h"
#include "emulator/keyboard_emulator.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

#include <memory>

namespace tastrel::testing {

class EmulatedKeyboard {
public:
    // unit_ is built from emulator_, so emulator_ must stay declared before unit_.
    explicit EmulatedKeyboard(const KeyboardModel& model) : unit_(emulator_->AddKeyboard(model)) {
        for (const ConnectionIdentity& connection : model.connections) {
            manager_.AddFilter({connection.vendor_id, connection.product_id, "", model.device_type, connection.mode, ""});
        }
        Plug(kModeCable);
        manager_.SelectDeviceType(model.device_type);
    }

    void Plug(int mode) {
        EXPECT_TRUE(emulator_->Plug(unit_, mode));
        manager_.Refresh();
        // Clearing after Refresh keeps the refresh traffic out of the trace.
        emulator_->ClearTrace();
        sleeper_.Clear();
    }
    // Unplug neither refreshes the manager nor clears the trace.
    void Unplug(int mode) { EXPECT_TRUE(emulator_->Unplug(unit_, mode)); }

    HidDeviceManager& Manager() { return manager_; }
    RecordingSleeper& Sleeper() { return sleeper_; }
    FirmwareState State() const { return emulator_->State(unit_); }
    std::vector<TraceEntry> Trace() const { return emulator_->Trace(); }

private:
    std::shared_ptr<KeyboardEmulator> emulator_ = KeyboardEmulator::Create();
    int unit_;
    RecordingSleeper sleeper_;
    // Declared after emulator_ and sleeper_ so that both exist when the manager is built.
    HidDeviceManager manager_{emulator_, &sleeper_};
};

}  // namespace tastrel::testing
