/*
 * Checks each connection mode of the loaded product description, turning valid vendor and product
 * id pairs into distinct UsbIdentity entries and each bad pair into one error line. A description
 * that did not load yields a single error and no identities.
 */
#include "tools/productgen/usb_identities.h"

#include <algorithm>

namespace tastrel::productgen {
namespace {

bool IsUsbId(int id) { return id > 0 && id <= 0xFFFF; }

}  // namespace

IdentityList CollectIdentities(const ProductDescription& product) {
    IdentityList list;
    if (!product.loaded) {
        list.errors.push_back("config.xml is missing or has no config element");
        return list;
    }
    if (product.connection_modes.empty()) list.errors.push_back("config.xml names no connection mode");
    for (const ConnectionModeEntry& mode : product.connection_modes) {
        // An out-of-range id is rejected rather than narrowed: 0x11209 would otherwise become
        // 0x1209 by the cast below.
        if (!IsUsbId(mode.vendor_id) || !IsUsbId(mode.product_id)) {
            list.errors.push_back("keyboard type " + std::to_string(mode.device_type) + ", mode " +
                                  std::to_string(mode.mode_value) + ": vid and pid must be hexadecimal ids from 1 to FFFF");
            continue;
        }
        const UsbIdentity identity{static_cast<std::uint16_t>(mode.vendor_id),
                                   static_cast<std::uint16_t>(mode.product_id), mode.mode_value == kBluetoothMode};
        // Models often share a receiver; one line per identity is enough.
        if (std::find(list.identities.begin(), list.identities.end(), identity) == list.identities.end()) {
            list.identities.push_back(identity);
        }
    }
    return list;
}

}  // namespace tastrel::productgen
