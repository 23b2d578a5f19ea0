/*
 * Reads config.xml through an XmlDocument, bracketing each descent with IntoElem and OutOfElem.
 * LoadProductDescription takes device.info and then software below the config root. ReadDeviceName
 * reads only the software name attribute, so it can run before anything else is loaded.
 */
#include "app/core/product_description.h"

#include <algorithm>

#include "app/core/number_text.h"
#include "app/core/paths.h"
#include "app/xml/xml_document.h"

namespace tastrel {
namespace {

void ReadKeyboards(XmlDocument& doc, ProductDescription& product) {
    while (doc.FindElem("keyboard")) {
        KeyboardEntry keyboard;
        keyboard.name = doc.GetAttrib("name");
        // Decimal reading is lenient: a missing or non-numeric attribute gives 0.
        keyboard.device_type = DecimalTextToInt(doc.GetAttrib("device_type"));
        keyboard.layout_name = doc.GetAttrib("device_info");
        // A model's vendor_id and product_id are never set here, so they stay 0.
        product.keyboards.push_back(keyboard);

        doc.IntoElem();
        while (doc.FindElem("mode")) {
            ConnectionModeEntry mode;
            mode.name = doc.GetAttrib("product_name");
            // Each mode copies its keyboard's type and layout, so every entry of the flat
            // connection_modes list stands on its own without a link back to its model.
            mode.device_type = keyboard.device_type;
            mode.layout_name = keyboard.layout_name;
            mode.mode_value = DecimalTextToInt(doc.GetAttrib("value"));
            mode.description = doc.GetAttrib("desc");
            // Hexadecimal with or without a prefix: "0x046d" and "046d" both read 1133.
            mode.vendor_id = HexTextToInt(doc.GetAttrib("vid"));
            mode.product_id = HexTextToInt(doc.GetAttrib("pid"));
            mode.hid_interface = doc.GetAttrib("hid_interface");
            product.connection_modes.push_back(std::move(mode));
        }
        doc.OutOfElem();
    }
}

void ReadSoftware(XmlDocument& doc, SoftwareInfo& software) {
    software.present = true;
    software.version = doc.GetAttrib("version");
    doc.IntoElem();
    // Each link is optional; they are looked for in the order the file lists them.
    if (doc.FindElem("website")) software.website_url = doc.GetAttrib("url");
    if (doc.FindElem("store")) software.store_url = doc.GetAttrib("url");
    if (doc.FindElem("upgrade")) software.upgrade_url = doc.GetAttrib("url");
    if (doc.FindElem("copyright")) software.copyright = doc.GetAttrib("info");
    doc.OutOfElem();
}

}  // namespace

std::string ProductDescriptionPath(const std::string& programFolder) { return programFolder + "/config.xml"; }

ProductDescription LoadProductDescription(const std::string& programFolder) {
    ProductDescription product;
    XmlDocument doc;
    // On any failure the result keeps loaded false, empty lists and software.present false.
    if (!doc.Load(ProductDescriptionPath(programFolder)) || !doc.FindElem("config")) return product;
    product.loaded = true;
    doc.IntoElem();
    if (doc.FindElem("device.info")) {
        doc.IntoElem();
        ReadKeyboards(doc, product);
        doc.OutOfElem();
    }
    // software is searched after device.info at the config level.
    if (doc.FindElem("software")) ReadSoftware(doc, product.software);
    return product;
}

std::optional<std::string> ReadDeviceName(const std::string& programFolder) {
    XmlDocument doc;
    if (!doc.Load(ProductDescriptionPath(programFolder)) || !doc.FindElem("config") || !doc.IntoElem() ||
        !doc.FindElem("software")) {
        return std::nullopt;
    }
    std::string name = doc.GetAttrib("name");
    // The name later names the lock, the settings folder and the data folder, so it must stay one
    // plain path entry.
    if (!IsPlainFileName(name)) return std::nullopt;
    return name;
}

const KeyboardEntry* FindKeyboardForType(const std::vector<KeyboardEntry>& keyboards, int deviceType) {
    auto it = std::find_if(keyboards.begin(), keyboards.end(),
                           [deviceType](const KeyboardEntry& k) { return k.device_type == deviceType; });
    // With several models of one type, the first in file order wins.
    return it == keyboards.end() ? nullptr : &*it;
}

}  // namespace tastrel
