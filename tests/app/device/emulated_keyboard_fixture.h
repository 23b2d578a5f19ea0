#pragma once
// A device manager talking to an emulated bus, with the product's identities as filters and every pause
// recorded instead of waited for.

#include "app/device/hid_device_manager.h"
#include "emulator/keyboard_emulator.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

namespace tastrel::testing {

// The identities of both models, as the product description lists them.
inline void AddProductFilters(HidDeviceManager& manager) {
    for (const KeyboardModel& model : {TastrelK1Model(), TastrelK0Model()}) {
        for (const auto& connection : model.connections) {
            manager.AddFilter({connection.vendor_id, connection.product_id, "", model.device_type, connection.mode, ""});
        }
    }
}

class EmulatedKeyboardTest : public ::testing::Test {
protected:
    EmulatedKeyboardTest() { AddProductFilters(manager); }

    // Plugs the connection and refreshes the manager, selecting the unit's type for commands.
    void Connect(int unit, int mode) {
        ASSERT_TRUE(emulator->Plug(unit, mode));
        manager.Refresh();
        manager.SelectDeviceType(emulator->State(unit).device_type);
        sleeper.Clear();
        emulator->ClearTrace();
    }

    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    RecordingSleeper sleeper;
    HidDeviceManager manager{emulator, &sleeper};
};

}  // namespace tastrel::testing
