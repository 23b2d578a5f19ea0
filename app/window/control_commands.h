#pragma once
// The commands of tastrelctl: what each one reads or changes in the store and the window state, and
// which keyboard jobs carry the change to the keyboard. The same code serves a request that reached the
// running program (on its UI thread, its worker running the jobs, its pages showing the change) and
// tastrelctl on its own (running the jobs itself). A command does its store work at once and names the
// jobs; the caller answers once they ran.
//
//   status | mode list | mode set NAME [...] | paint KEY=RRGGBB... | paint --file FILE | paint --clear
//   profile list | profile switch NAME | profile export NAME FILE | profile import FILE
//   macro list | macro export NAME FILE | macro import FILE
//
// Read commands take --json; every command takes --help. Files are named by absolute paths: the caller
// resolves them against its own working folder.

#include <optional>
#include <string>
#include <vector>

#include "app/core/control_protocol.h"
#include "app/core/product_description.h"
#include "app/store/keyboard_db.h"
#include "app/window/window_state.h"

namespace tastrel {

// What a command works on.
class ControlHost {
public:
    virtual KeyboardDB& Database() = 0;
    virtual WindowState& State() = 0;
    // The product files' folder, ending in '/'.
    virtual std::string ProgramFolderSlash() const = 0;
    // Whether a keyboard is there to take jobs, and its connection mode (0 cable, 1 receiver, 2 Bluetooth).
    virtual bool KeyboardReady() const = 0;
    virtual int ConnectionMode() const = 0;
    // The names of the present keyboards.
    virtual std::vector<std::string> PresentKeyboards() const = 0;
    // The firmware version as the keyboard last told it; none when not known.
    virtual std::optional<int> FirmwareVersion() = 0;
    // Whether the keyboard is the emulated one.
    virtual bool Emulated() const = 0;
    // The base of the default profiles' names in the current language.
    virtual std::string ProfileBaseName() const = 0;

protected:
    ~ControlHost() = default;
};

struct CommandOutcome {
    ControlAnswer answer;
    // Run in order after the command, when the answer is a success. A command that needs the keyboard
    // names jobs only when one was ready.
    std::vector<int> jobs;
    // The pages must show what the command changed.
    bool changed = false;
};

// Usage errors and --help, decided from the arguments alone so tastrelctl can answer them without the
// program; none when the arguments make a command to run.
std::optional<ControlAnswer> CheckControlArguments(const std::vector<std::string>& args);

// Runs the command. A leading "--emulator" asks for the emulated keyboard: refused when the host has a
// real one.
CommandOutcome RunControlCommand(ControlHost& host, const std::vector<std::string>& args);

// Which arguments of the command name files, so tastrelctl can make them absolute before sending.
std::vector<std::size_t> FileArgumentPositions(const std::vector<std::string>& args);

// The names of the models of these device types, for a host's PresentKeyboards.
std::vector<std::string> KeyboardNames(const ProductDescription& product, const std::vector<int>& device_types);

// The general help of tastrelctl.
std::string ControlUsageText();

}  // namespace tastrel
