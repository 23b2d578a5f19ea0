#pragma once
// Trying device presence with `tastrel --emulator`: Ctrl+1, Ctrl+2 and Ctrl+3 plug or unplug the
// emulated keyboard's cable, receiver and Bluetooth; Ctrl+4 the older cable-only keyboard, when the
// emulator has one. Each change raises the same notifications a real keyboard does.

#include <memory>
#include <string>

#include "quorviui/os/messages.h"

namespace tastrel {

class KeyboardEmulator;

class EmulatorPlugs {
public:
    // Unit 1 is the tri-mode keyboard; unit 2, when there is one, the older keyboard.
    explicit EmulatorPlugs(std::shared_ptr<KeyboardEmulator> emulator);

    // Handles one key press with Control held; false for keys it does not use.
    bool OnControlKey(quorvi::UINT vkey);

    // The line that tells the user which keys do what.
    static std::string Help();

private:
    std::shared_ptr<KeyboardEmulator> emulator_;
};

}  // namespace tastrel
