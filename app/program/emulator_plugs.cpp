/*
 * Toggles one emulated connection for each Control-held digit key. A fixed table gives the unit
 * and mode for each key, and each press flips that connection on the shared emulator.
 */
#include "app/program/emulator_plugs.h"

#include "emulator/keyboard_emulator.h"

namespace tastrel {
namespace {

struct PlugKey {
    quorvi::UINT vkey;
    int unit;
    int mode;
};

// The order matches Help(): '3' maps to unit 1, mode 2, the Bluetooth connection, and '4' to unit
// 2, mode 0.
constexpr PlugKey kPlugKeys[] = {{'1', 1, 0}, {'2', 1, 1}, {'3', 1, 2}, {'4', 2, 0}};

}  // namespace

EmulatorPlugs::EmulatorPlugs(std::shared_ptr<KeyboardEmulator> emulator) : emulator_(std::move(emulator)) {}

bool EmulatorPlugs::OnControlKey(quorvi::UINT vkey) {
    if (!emulator_) return false;
    for (const PlugKey& key : kPlugKeys) {
        if (key.vkey != vkey) continue;
        if (emulator_->IsPlugged(key.unit, key.mode)) {
            emulator_->Unplug(key.unit, key.mode);
        } else {
            emulator_->Plug(key.unit, key.mode);
        }
        return true;
    }
    return false;
}

std::string EmulatorPlugs::Help() {
    return "emulated keyboard: Ctrl+1 cable, Ctrl+2 receiver, Ctrl+3 Bluetooth, Ctrl+4 older keyboard's cable "
           "(each plugs or unplugs)";
}

}  // namespace tastrel
