#pragma once
// The virtual device on X11: the reports become XTest input on the display. Keyboard usages press the
// keys the kernel would report for them (input code + 8); mouse button bits press buttons 1, 3, 2, 8
// and 9; a consumer usage presses the key the current keymap gives its XF86 media keysym (or, when the
// keymap has none, the key a real media key would be). Only changes of the held state produce input.
//
// The connection is used under the VHidev write mutex only, so it needs no thread of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/keys/virtual_device.h"
#include "app/keys/virtual_report_decoder.h"
#include "app/platform/x11_connection.h"

namespace tastrel {

class XTestVirtualDevice final : public VirtualDevice {
public:
    explicit XTestVirtualDevice(std::unique_ptr<X11Connection> connection);

    bool Write(VirtualReport report) override;
    bool IsConnected() const override { return true; }

private:
    void Apply(const VirtualInputChange& change);
    std::uint8_t ConsumerKeycode(int consumer_usage);
    void TakeKeymapChanges();

    std::unique_ptr<X11Connection> connection_;
    VirtualReportDecoder decoder_;
    std::vector<VirtualInputChange> changes_;
    // The key pressed for the held consumer usage, so its release hits the same key even when the
    // keymap changed in between.
    std::uint8_t consumer_keycode_ = 0;
};

class XTestVirtualDeviceFinder final : public VirtualDeviceFinder {
public:
    std::unique_ptr<VirtualDevice> Find() override;
};

}  // namespace tastrel
