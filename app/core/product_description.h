#pragma once
// config.xml in the program folder: the product's name, version and web addresses, and every
// keyboard model the program serves with the USB identities each one can appear under.
//
//   <config>
//     <device.info>
//       <keyboard name=".." device_type=".." device_info="..">
//         <mode value=".." desc=".." vid="0x.." pid="0x.." product_name=".." hid_interface=".."/>
//       </keyboard>
//     </device.info>
//     <software name=".." version="..">
//       <website url=".."/> <store url=".."/> <upgrade url=".."/> <copyright info=".."/>
//     </software>
//   </config>
//
// The loader only reads: showing the version, registering the identities with the HID manager and
// loading the first layout are left to its caller.

#include <optional>
#include <string>
#include <vector>

namespace tastrel {

// One keyboard model.
struct KeyboardEntry {
    std::string name;         // model name; also the base of its database file name
    int device_type = 0;      // up to 200: output-report family; 201..299: feature-report family
    std::string layout_name;  // base name of layouts/<layout_name>.xml
    int vendor_id = 0;        // always 0 for a model
    int product_id = 0;
};

// One USB identity of a model (cable, 2.4 GHz receiver or Bluetooth).
struct ConnectionModeEntry {
    std::string name;  // product name of this identity; empty matches any
    int device_type = 0;
    std::string layout_name;
    int mode_value = 0;  // 0 cable, 1 receiver, 2 Bluetooth
    std::string description;
    int vendor_id = 0;
    int product_id = 0;
    std::string hid_interface;  // text that picks the HID interface to open
};

struct SoftwareInfo {
    bool present = false;  // the file has a software element
    std::string version;
    std::string website_url;
    std::string store_url;
    std::string upgrade_url;
    std::string copyright;
};

struct ProductDescription {
    bool loaded = false;  // config.xml loaded and has a config root
    std::vector<KeyboardEntry> keyboards;
    std::vector<ConnectionModeEntry> connection_modes;
    SoftwareInfo software;
};

std::string ProductDescriptionPath(const std::string& programFolder);

// Reads "<programFolder>/config.xml". A missing or malformed file gives empty lists and no software
// information.
ProductDescription LoadProductDescription(const std::string& programFolder);

// The product name (the name attribute of software), read before anything else at start-up.
// Nothing when the file, an element or the attribute is missing, or when the name could not name
// a file (empty, ".", "..", or with a slash or control character).
std::optional<std::string> ReadDeviceName(const std::string& programFolder);

// The first model of that device type, or null.
const KeyboardEntry* FindKeyboardForType(const std::vector<KeyboardEntry>& keyboards, int deviceType);

}  // namespace tastrel
