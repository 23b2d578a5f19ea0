#pragma once
// Reports written byte by byte and the emulated interfaces they go to, for the emulator's own tests:
// the firmware is checked against the wire as documented, not against the program's report builders.

#include "emulator/keyboard_emulator.h"
#include "generated/product_models.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tastrel::testing {

using Bytes = std::vector<std::uint8_t>;

// The connections config.xml gives the emulated models.
inline constexpr product::Connection kK1Cable = product::ConnectionOf(201, 0);
inline constexpr product::Connection kK1Receiver = product::ConnectionOf(201, 1);
inline constexpr product::Connection kK1Bluetooth = product::ConnectionOf(201, 2);
inline constexpr product::Connection kK0Cable = product::ConnectionOf(101, 0);

// "HID#VID_1209&PID_0001&MI_01#", the start of every name the emulator gives that interface.
inline std::string NamePrefix(const product::Connection& connection, int interface_number) {
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "HID#VID_%04X&PID_%04X&MI_%02X#", connection.vendor_id, connection.product_id,
                  interface_number);
    return prefix;
}

inline std::string PathOf(KeyboardEmulator& emulator, const product::Connection& connection, int interface_number) {
    for (const auto& info : emulator.Enumerate()) {
        if (info.vendor_id == connection.vendor_id && info.product_id == connection.product_id &&
            info.interface_number == interface_number) {
            return info.path;
        }
    }
    return {};
}

inline std::unique_ptr<HidDevice> OpenInterface(KeyboardEmulator& emulator, const product::Connection& connection,
                                                int interface_number) {
    return emulator.Open(PathOf(emulator, connection, interface_number));
}

// A 65-byte output report starting with `head`, the rest zero.
inline Bytes Output(std::initializer_list<std::uint8_t> head) {
    Bytes report(65, 0);
    std::copy(head.begin(), head.end(), report.begin());
    return report;
}

// An 8-byte feature report starting with `bytes`, the rest zero.
inline Bytes Feature(std::initializer_list<std::uint8_t> bytes) {
    Bytes report(8, 0);
    std::copy(bytes.begin(), bytes.end(), report.begin());
    return report;
}

// The 28 feature reports of a slot block for `slot` and `key` holding one press and release of A,
// 10 ms each.
inline std::vector<Bytes> SlotBlockReports(std::uint8_t slot, std::uint8_t key) {
    std::array<std::uint8_t, 168> block{1, slot, key, 1, 0x04, 0x01, 0x04, 0x81};
    std::vector<Bytes> reports;
    for (int i = 0; i < 28; ++i) {
        Bytes report = {7, std::uint8_t(i == 0 ? 0xF1 : 0x00)};
        report.insert(report.end(), block.begin() + 6 * i, block.begin() + 6 * i + 6);
        reports.push_back(report);
    }
    return reports;
}

}  // namespace tastrel::testing
