#pragma once
// Turns the virtual device's 64-byte reports back into input changes, the way a HID driver reads a
// device's reports: each report replaces the last one of its kind, and only the differences are input
// (a key whose bit appears is pressed, one whose bit goes is released). A report that repeats the held
// state produces nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "app/keys/virtual_device.h"

namespace tastrel {

struct VirtualInputChange {
    enum class Kind { Key, MouseButton, Consumer };
    Kind kind = Kind::Key;
    int code = 0;  // HID keyboard usage, mouse button bit (0..7) or consumer usage
    bool pressed = false;

    bool operator==(const VirtualInputChange&) const = default;
};

class VirtualReportDecoder {
public:
    // The changes one report makes, releases before presses. False for a report that is not ours
    // (wrong report id or unknown sub-report); it changes nothing.
    bool Decode(VirtualReport report, std::vector<VirtualInputChange>& changes);

private:
    std::array<std::uint8_t, 32> keys_{};
    std::uint8_t buttons_ = 0;
    std::uint16_t consumer_ = 0;
};

}  // namespace tastrel
