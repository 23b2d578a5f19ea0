#pragma once
// The backend for real keyboards: hidapi over hidraw. Interfaces are handed to the manager under
// synthesised names (HID#VID_..&PID_..&MI_..#/dev/hidrawN) so the product description's interface texts
// and the lighting-channel marker work on them; Open maps a name back to its device node.

#include "app/device/hid_backend.h"

namespace tastrel {

class HidapiBackend final : public HidBackend {
public:
    // Binds hidapi; if that fails the backend lists nothing and opens nothing.
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

private:
    bool initialised_ = false;
};

}  // namespace tastrel
