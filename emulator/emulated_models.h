#pragma once
// The keyboard models the emulator can stand in for, with the USB identity of each connection path.

#include <cstdint>
#include <string>
#include <vector>

namespace tastrel {

struct ConnectionIdentity {
    int mode = 0;  // 0 cable, 1 2.4 GHz receiver, 2 Bluetooth
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
};

struct KeyboardModel {
    std::string name;
    int device_type = 0;
    std::vector<ConnectionIdentity> connections;
};

// The tri-mode keyboard of the feature-report family (type 201).
KeyboardModel TastrelK1Model();
// The earlier cable-only keyboard of the output-report family (type 101).
KeyboardModel TastrelK0Model();

}  // namespace tastrel
