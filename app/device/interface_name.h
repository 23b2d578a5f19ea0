#pragma once
// Interface names in the form the device notifications and the product description expect:
// "HID#VID_1209&PID_0001&MI_01#/dev/hidraw3". The product description's `hid_interface` texts
// ("VID_1209&PID_0001") and the lighting channel's "&MI_03" are found inside them, and the node after
// the last '#' leads back to the device file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tastrel {

// interface_number < 0 (an interface that is not part of a USB composite device, as over Bluetooth)
// leaves out the "&MI_xx" part.
std::string MakeInterfaceName(std::uint16_t vendor_id, std::uint16_t product_id, int interface_number,
                              std::string_view node);

// The node of a name made by MakeInterfaceName; none for a name of another form.
std::optional<std::string> NodeOfInterfaceName(std::string_view name);

}  // namespace tastrel
