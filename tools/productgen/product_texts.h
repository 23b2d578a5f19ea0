#pragma once
// The texts made from the product's USB identities: udev rule lines, AppStream modaliases and the
// C++ header that hands the product's models to the keyboard emulator and the tests.

#include <string>
#include <vector>

#include "app/core/product_description.h"
#include "tools/productgen/usb_identities.h"

namespace tastrel::productgen {

// Which device nodes a udev rule line opens to the user at the seat.
enum class NodeKind {
    Hidraw,       // the vendor interfaces the program talks to
    InputEvents,  // the keyboard's own input devices, which the key filter grabs
};

// One line per identity: USB connections by the ids of their USB device, Bluetooth ones by the name
// of their HID device ("0005:VVVV:PPPP.nnnn"), each tagged "uaccess".
std::vector<std::string> UdevRuleLines(const std::vector<UsbIdentity>& identities, NodeKind kind);

// One <modalias> element per identity, in the kernel's modalias forms ("usb:v1209p0001d*",
// "hid:b0005g*v00001209p00000003").
std::vector<std::string> ModaliasLines(const std::vector<UsbIdentity>& identities);

// The header's text: every model with its name and device type, and every connection of it with
// mode, vendor id and product id, in the order of config.xml.
std::string ModelsHeader(const ProductDescription& product);

}  // namespace tastrel::productgen
