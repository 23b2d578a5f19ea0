#pragma once
// The USB identities of the product's keyboards as config.xml lists them: what the udev rule, the
// AppStream metadata and the driver package grant access to, and nothing more.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/product_description.h"

namespace tastrel::productgen {

// Connection mode 2 is Bluetooth: the keyboard's HID device then hangs off the Bluetooth bus instead
// of a USB device, so it is matched by its HID device name rather than by USB attributes.
constexpr int kBluetoothMode = 2;

struct UsbIdentity {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    bool bluetooth = false;

    friend bool operator==(const UsbIdentity&, const UsbIdentity&) = default;
};

struct IdentityList {
    std::vector<UsbIdentity> identities;  // distinct, in the order config.xml names them
    std::vector<std::string> errors;      // one line per unusable connection mode
};

// Every connection mode must carry a vendor and product id between 1 and 0xFFFF: a rule for id 0 or
// for a truncated id would open someone else's device.
IdentityList CollectIdentities(const ProductDescription& product);

}  // namespace tastrel::productgen
