/*
 * Builds and parses synthesised interface names: an identity part of ids and an optional interface
 * number, closed by '#', followed by the device node.
 */
#include "app/device/interface_name.h"

#include <cstdio>

namespace tastrel {
namespace {

constexpr std::string_view kPrefix = "HID#VID_";

}  // namespace

std::string MakeInterfaceName(std::uint16_t vendor_id, std::uint16_t product_id, int interface_number,
                              std::string_view node) {
    // The longest identity part, "HID#VID_1209&PID_0001&MI_01#", is 28 characters plus the
    // terminator, so 48 bytes leave room.
    char ids[48];
    // Only 0..255 fits the two hex digits; any other number leaves out the MI part.
    if (interface_number >= 0 && interface_number <= 0xFF) {
        std::snprintf(ids, sizeof ids, "HID#VID_%04X&PID_%04X&MI_%02X#", vendor_id, product_id,
                      static_cast<unsigned>(interface_number));
    } else {
        std::snprintf(ids, sizeof ids, "HID#VID_%04X&PID_%04X#", vendor_id, product_id);
    }
    return std::string(ids).append(node);
}

std::optional<std::string> NodeOfInterfaceName(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    // The identity part never holds a '#', so the node starts after the second one.
    const auto separator = name.find('#', kPrefix.size());
    // A name with nothing after the separator has no node and is rejected.
    if (separator == std::string_view::npos || separator + 1 == name.size()) return std::nullopt;
    return std::string(name.substr(separator + 1));
}

}  // namespace tastrel
