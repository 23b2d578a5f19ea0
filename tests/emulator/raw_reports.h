#pragma once
// Reports written byte by byte and the emulated interfaces they go to, for the emulator's own tests:
// the firmware is checked against the wire as documented, not against the program's report builders.

#include "emulator/keyboard_emulator.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tastrel::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::string PathOf(KeyboardEmulator& emulator, std::uint16_t product_id, int interface_number) {
    for (const auto& info : emulator.Enumerate()) {
        if (info.product_id == product_id && info.interface_number == interface_number) return info.path;
    }
    return {};
}

inline std::unique_ptr<HidDevice> OpenInterface(KeyboardEmulator& emulator, std::uint16_t product_id,
                                                int interface_number) {
    return emulator.Open(PathOf(emulator, product_id, interface_number));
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
