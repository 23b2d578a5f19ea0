// Tastrel's entry point: learn the product's name, make sure only one copy runs, choose the language,
// prepare the user's data folder and hand over to the window.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/language_choice.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/core/product_description.h"
#include "app/core/settings_store.h"
#include "app/core/single_instance.h"
#include "app/core/sleeper.h"
#include "app/window/placeholder_window.h"

namespace {

// How long a second start waits for a first copy that is itself still starting.
constexpr int kShowRequestTimeoutMs = 3000;

void PrintUsage(std::FILE* to) {
    std::fputs("Usage: tastrel [--emulator]\n"
               "  --emulator  run against the built-in keyboard emulator instead of a real keyboard\n",
               to);
}

}  // namespace

int main(int argc, char** argv) {
    // Several parts of the program talk to the X server from their own threads.
    XInitThreads();

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--emulator") == 0) continue;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        std::fprintf(stderr, "tastrel: unknown option '%s'\n", argv[i]);
        PrintUsage(stderr);
        return 2;
    }

    using namespace tastrel;
    ProcessState& process = ProcessState::Instance();
    if (std::optional<std::string> name = ReadDeviceName(ProgramFolder())) process.SetDeviceName(*name);
    const std::string deviceName = process.DeviceName();

    const std::string runtimeFolder = SingleInstance::RuntimeFolder(deviceName);
    SingleInstance instance(runtimeFolder, deviceName);
    if (instance.Acquire() == SingleInstance::Result::AlreadyRunning) {
        SingleInstance::RequestShow(runtimeFolder, deviceName, RealSleeper::Instance(), kShowRequestTimeoutMs);
        return 0;
    }

    process.SetLanguageId(
        ChooseStartupLanguage(SettingsStore::ForCurrentDevice(), UserInterfaceLanguageId(), ProgramFolderSlash()));
    // A failure shows later, when the database cannot be opened.
    CreateFolderTree(UserDataFolder() + "db");

    PlaceholderWindow window(deviceName);
    if (!window.Create()) return 1;
    instance.StartListening([&window] { window.RequestShow(); });
    window.Run();
    instance.StopListening();
    // Closing the window is the user's way out of the program, which ends with 0.
    return 0;
}
