#pragma once
// The page tests' window on the X server of $DISPLAY, with the desktop's own key filter and an XTest
// virtual keyboard in place of the stand-ins: keys the program remaps reach other clients for real.

#include "tests/app/pages/page_fixture.h"
// After gtest (through the fixture): Xlib's macros would break its headers.
#include "app/keys/key_layout.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/xtest_virtual_device.h"

namespace tastrel::testing {

class X11PageTest : public PageTest {
protected:
    X11PageTest() { own_virtual_keyboard = std::make_unique<VHidev>(std::make_unique<XTestVirtualDeviceFinder>()); }
    // The window and the engines use the X keyboard: they go first. The key names came from the server's
    // layout: its connection closes while the server is up.
    ~X11PageTest() override {
        window.reset();
        ui.Pump();
        engines.reset();
        KeyLayout::ReplaceCurrent(nullptr);
    }

    HidUsbFilter::Monitor::DeviceOpener KeyFilterOpener() override {
        return [] { return std::unique_ptr<HidUsbFilter::FilterDevice>(X11KeyFilter::Open()); };
    }
};

}  // namespace tastrel::testing
