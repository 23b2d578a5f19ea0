#pragma once
// A device manager talking to an emulated bus, with the product's identities as filters and every pause
// recorded instead of waited for.

#include "app/device/hid_device_manager.h"
#include "emulator/keyboard_emulator.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tastrel::testing {

// The connection of an emulated model in that mode, with the USB ids config.xml gives it.
inline ConnectionIdentity ConnectionOf(const KeyboardModel& model, int mode) {
    for (const ConnectionIdentity& connection : model.connections) {
        if (connection.mode == mode) return connection;
    }
    ADD_FAILURE() << model.name << " has no connection mode " << mode;
    return {};
}

// The hid_interface text config.xml gives a connection: "VID_1209&PID_0001".
inline std::string HidInterfaceText(const ConnectionIdentity& connection) {
    char text[32];
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", connection.vendor_id, connection.product_id);
    return text;
}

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
