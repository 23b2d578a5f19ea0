#pragma once
// Physical keys as Linux names them. The kernel's input codes (KEY_A, KEY_MUTE ...) identify a key by its
// place on the keyboard, whatever the layout; every X server of a current Linux desktop (evdev and
// libinput drivers, Xvfb, Xwayland) numbers its keys as these codes plus 8. The tables here tie them to
// the code spaces of key_codes.h: HID keyboard and consumer usages, and the virtual-key codes we store,
// which name a physical key by what it types on a US keyboard (the layout files' key codes are the same).
// Every function is pure and safe from any thread.

#include <cstdint>

namespace tastrel {

inline constexpr int kXKeycodeOffset = 8;

// The input code a HID keyboard usage (page 7) produces on Linux; 0 for a usage without one.
int UsageToInputCode(int usage);

// The input code a HID consumer usage (page 12) of a media or browser key produces; 0 for others.
int ConsumerUsageToInputCode(std::uint16_t usage);

// The physical key of a virtual-key code (generic modifiers count as their left-hand keys), also for the
// media and browser keys; 0 when no key has that code.
int VirtualKeyToInputCode(int virtual_key);

// The virtual-key code of a physical key; 0 for a key we have no code for.
int InputCodeToVirtualKey(int input_code);

// The PC scan code (set 1) of a key and whether it carries the extended prefix, as a low-level keyboard
// hook reports them; {0, false} for a key without one.
struct ScanCode {
    int code = 0;
    bool extended = false;

    bool operator==(const ScanCode&) const = default;
};
ScanCode InputCodeToScanCode(int input_code);

}  // namespace tastrel
