#include "app/keys/xtest_virtual_device.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <utility>

#include "app/keys/input_codes.h"

namespace tastrel {
namespace {

constexpr int kMaxKeycode = 255;

// X buttons of the mouse report's bits: left, right, middle, back, forward.
constexpr unsigned kButtonsByBit[] = {1, 3, 2, 8, 9};

constexpr std::pair<std::uint16_t, KeySym> kConsumerKeysyms[] = {
    {0xE2, XF86XK_AudioMute},   {0xEA, XF86XK_AudioLowerVolume}, {0xE9, XF86XK_AudioRaiseVolume},
    {0xB5, XF86XK_AudioNext},   {0xB6, XF86XK_AudioPrev},        {0xB7, XF86XK_AudioStop},
    {0xCD, XF86XK_AudioPlay},   {0x183, XF86XK_AudioMedia},      {0x18A, XF86XK_Mail},
    {0x192, XF86XK_Calculator}, {0x194, XF86XK_MyComputer},      {0x221, XF86XK_Search},
    {0x223, XF86XK_HomePage},   {0x224, XF86XK_Back},            {0x225, XF86XK_Forward},
    {0x226, XF86XK_Stop},       {0x227, XF86XK_Refresh},         {0x22A, XF86XK_Favorites},
};

KeyCode KeycodeOfInputCode(int input_code) {
    const int keycode = input_code + kXKeycodeOffset;
    return input_code > 0 && keycode <= kMaxKeycode ? static_cast<KeyCode>(keycode) : 0;
}

}  // namespace

XTestVirtualDevice::XTestVirtualDevice(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)) {}

bool XTestVirtualDevice::Write(VirtualReport report) {
    changes_.clear();
    if (!decoder_.Decode(report, changes_)) return false;
    if (changes_.empty()) return true;
    for (const VirtualInputChange& change : changes_) Apply(change);
    XFlush(connection_->Get());
    return true;
}

void XTestVirtualDevice::Apply(const VirtualInputChange& change) {
    Display* display = connection_->Get();
    switch (change.kind) {
        case VirtualInputChange::Kind::Key:
            if (KeyCode keycode = KeycodeOfInputCode(UsageToInputCode(change.code))) {
                XTestFakeKeyEvent(display, keycode, change.pressed, CurrentTime);
            }
            break;
        case VirtualInputChange::Kind::MouseButton:
            if (change.code < static_cast<int>(std::size(kButtonsByBit))) {
                XTestFakeButtonEvent(display, kButtonsByBit[change.code], change.pressed, CurrentTime);
            }
            break;
        case VirtualInputChange::Kind::Consumer:
            if (change.pressed) consumer_keycode_ = ConsumerKeycode(change.code);
            if (consumer_keycode_ != 0) XTestFakeKeyEvent(display, consumer_keycode_, change.pressed, CurrentTime);
            if (!change.pressed) consumer_keycode_ = 0;
            break;
    }
}

std::uint8_t XTestVirtualDevice::ConsumerKeycode(int consumer_usage) {
    TakeKeymapChanges();
    for (const auto& [usage, keysym] : kConsumerKeysyms) {
        if (usage != consumer_usage) continue;
        if (KeyCode keycode = XKeysymToKeycode(connection_->Get(), keysym)) return keycode;
        break;
    }
    return KeycodeOfInputCode(ConsumerUsageToInputCode(static_cast<std::uint16_t>(consumer_usage)));
}

void XTestVirtualDevice::TakeKeymapChanges() {
    // Every client hears of keymap changes, wanted or not; Xlib's keysym lookups only follow them
    // once the notices are read.
    Display* display = connection_->Get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    }
}

std::unique_ptr<VirtualDevice> XTestVirtualDeviceFinder::Find() {
    auto connection = std::make_unique<X11Connection>();
    const char* display_name = connection->IsOpen() ? DisplayString(connection->Get()) : XDisplayName(nullptr);
    std::printf("\n....looking for our virtual keyboard (XTest on display \"%s\")\n", display_name);
    if (!connection->IsOpen()) {
        std::printf("Error: the display cannot be opened.\n Is the desktop session running?\n");
        return nullptr;
    }
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection->Get(), &event_base, &error_base, &major, &minor)) {
        std::printf("Error: the display has no XTest extension.\n Is the virtual keyboard available?\n");
        return nullptr;
    }
    std::printf("Success: Found my device.. \n");
    std::fflush(stdout);
    return std::make_unique<XTestVirtualDevice>(std::move(connection));
}

}  // namespace tastrel
