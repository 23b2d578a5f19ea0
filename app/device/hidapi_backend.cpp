/*
 * Wraps hidapi so the manager sees generic interfaces and devices. Enumerate lists every HID
 * interface that has a path, renames each one to a synthesised interface name and adds the output
 * report length read from its hidraw node. Open turns such a name back into its node and returns
 * an HidapiDevice that owns the hidapi handle. When hid_init fails in the constructor, both return
 * nothing, and the destructor calls hid_exit only after a successful init.
 */
#include "app/device/hidapi_backend.h"

#include "app/device/interface_name.h"
#include "app/device/report_descriptor.h"

#include <hidapi/hidapi.h>

#include <clocale>
#include <cwchar>
#include <memory>

namespace tastrel {
namespace {

struct EnumerationDeleter {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

struct DeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};

// hidapi's error texts are wide strings; we keep UTF-8 and, like the system messages they stand for,
// only the first line.
std::string ErrorText(const wchar_t* text) {
    // A null text becomes a fixed message, so callers never get an empty error.
    if (!text) return "unknown HID error";
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    // Stops at the first carriage return or line feed, so "Write failed\r\nmore" gives "Write
    // failed".
    for (const wchar_t* c = text; *c && *c != L'\r' && *c != L'\n'; ++c) {
        const std::size_t length = std::wcrtomb(buffer, *c, &state);
        // A wide character the current locale cannot encode becomes '?'. The conversion state is
        // reset so that later characters still convert.
        if (length == static_cast<std::size_t>(-1)) {
            out.push_back('?');
            state = {};
        } else {
            out.append(buffer, length);
        }
    }
    return out;
}

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : device_(device) {}

    int Write(std::span<const std::uint8_t> report) override {
        return hid_write(device_.get(), report.data(), report.size());
    }
    int SendFeatureReport(std::span<const std::uint8_t> report) override {
        return hid_send_feature_report(device_.get(), report.data(), report.size());
    }
    int GetFeatureReport(std::span<std::uint8_t> buffer) override {
        return hid_get_feature_report(device_.get(), buffer.data(), buffer.size());
    }
    std::string LastError() const override { return ErrorText(hid_error(device_.get())); }

private:
    // DeviceCloser closes the hidapi handle when the device object is destroyed; the manager's
    // unique_ptr<HidDevice> decides when that happens.
    std::unique_ptr<hid_device, DeviceCloser> device_;
};

}  // namespace

HidapiBackend::HidapiBackend() : initialised_(hid_init() == 0) {}

HidapiBackend::~HidapiBackend() {
    if (initialised_) hid_exit();
}

std::vector<HidInterfaceInfo> HidapiBackend::Enumerate() {
    std::vector<HidInterfaceInfo> interfaces;
    if (!initialised_) return interfaces;
    // Ids 0, 0 ask hidapi for every device. EnumerationDeleter frees the list on every return
    // path.
    std::unique_ptr<hid_device_info, EnumerationDeleter> list(hid_enumerate(0, 0));
    for (const hid_device_info* entry = list.get(); entry; entry = entry->next) {
        // The path becomes the node inside the interface name, and Open needs that node, so
        // entries without one are skipped.
        if (!entry->path) continue;
        HidInterfaceInfo info;
        info.path = MakeInterfaceName(entry->vendor_id, entry->product_id, entry->interface_number, entry->path);
        info.vendor_id = entry->vendor_id;
        info.product_id = entry->product_id;
        info.release_number = entry->release_number;
        info.usage_page = entry->usage_page;
        info.usage = entry->usage;
        info.interface_number = entry->interface_number;
        // The length comes from the hidraw node, not from hidapi. The manager refuses interfaces
        // whose declared output reports are longer than kMaxHidReportLength.
        info.output_report_length = HidrawOutputReportLength(entry->path);
        interfaces.push_back(std::move(info));
    }
    return interfaces;
}

std::unique_ptr<HidDevice> HidapiBackend::Open(const std::string& path) {
    if (!initialised_) return nullptr;
    const auto node = NodeOfInterfaceName(path);
    // A name not built by MakeInterfaceName yields no device rather than an open attempt.
    if (!node) return nullptr;
    hid_device* device = hid_open_path(node->c_str());
    if (!device) return nullptr;
    return std::make_unique<HidapiDevice>(device);
}

}  // namespace tastrel
