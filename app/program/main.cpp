// Tastrel's entry point: learn the product's name, make sure only one copy runs, choose the language,
// prepare the user's data folder and run the main window until it closes.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "app/core/language_choice.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/core/product_description.h"
#include "app/core/settings_store.h"
#include "app/core/single_instance.h"
#include "app/core/sleeper.h"
#include "app/program/command_line.h"
#include "app/program/emulator_plugs.h"
#include "app/program/program_services.h"
#include "app/program/x11_errors.h"
#include "app/window/keyboard_dlg.h"
#include "app/window/window_background.h"
#include "emulator/emulator_state_file.h"
#include "emulator/keyboard_emulator.h"
#include "quorviui/core/manager.h"
// Last: Xlib defines macros (None, Bool) that are names in the headers above.
#include <X11/Xlib.h>

namespace {

// How long a second start waits for a first copy that is itself still starting.
constexpr int kShowRequestTimeoutMs = 3000;
// Set (to anything) to have the moment of the first painted frame written to standard error, for the
// start-up measurement in bench/.
constexpr const char* kStartupTraceVariable = "TASTREL_STARTUP_TRACE";

void ReportFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "tastrel: first frame %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    // Several parts of the program talk to the X server from their own threads.
    XInitThreads();
    tastrel::ReportX11ProtocolErrors();

    using namespace tastrel;
    const ParsedCommandLine command_line =
        ParseCommandLine(ProgramOptionTable(), std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (!command_line.error.empty()) {
        std::fprintf(stderr, "tastrel: %s\nTry 'tastrel --help' for more information.\n", command_line.error.c_str());
        return 2;
    }
    if (command_line.options.show_help) {
        std::fputs(UsageText(ProgramOptionTable()).c_str(), stdout);
        return 0;
    }
    if (command_line.options.show_version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (!command_line.options.emulator_state_path.empty() && !command_line.options.emulator) {
        std::fprintf(stderr, "tastrel: --emulator-state needs --emulator\nTry 'tastrel --help' for more information.\n");
        return 2;
    }

    ProcessState& process = ProcessState::Instance();
    // Without product files the program still starts, under the default name, but says where it looked.
    if (const std::string executableFolder = ExecutableFolder(); !FindProductFolder(executableFolder)) {
        std::string tried;
        for (const std::string& folder : ProductFolderCandidates(executableFolder)) {
            tried += (tried.empty() ? "" : " and in ") + folder;
        }
        std::fprintf(stderr, "tastrel: no product files: looked for config.xml in %s\n", tried.c_str());
    }
    if (std::optional<std::string> name = ReadDeviceName(ProgramFolder())) process.SetDeviceName(*name);
    const std::string deviceName = process.DeviceName();
    quorvi::Manager::SetDeviceName(deviceName);

    const std::string runtimeFolder = SingleInstance::RuntimeFolder(deviceName);
    SingleInstance instance(runtimeFolder, deviceName);
    if (instance.Acquire() == SingleInstance::Result::AlreadyRunning) {
        SingleInstance::RequestShow(runtimeFolder, deviceName, RealSleeper::Instance(), kShowRequestTimeoutMs);
        return 0;
    }

    process.SetLanguageId(
        ChooseStartupLanguage(SettingsStore::ForCurrentDevice(), UserInterfaceLanguageId(), ProgramFolderSlash()));
    quorvi::Manager::SetProgramFolder(ProgramFolderSlash());
    quorvi::Manager::SetInstance(quorvi::ResourceModule{ProgramFolderSlash() + "resources/"});
    // A failure shows later, when the database cannot be opened.
    CreateFolderTree(UserDataFolder() + "db");
    std::future<std::unique_ptr<quorvi::Image>> background = PreloadWindowBackground();
    if (!quorvi::Manager::InitGdiplus()) {
        std::fprintf(stderr, "tastrel: cannot open the display\n");
        return 1;
    }

    std::shared_ptr<KeyboardEmulator> emulator;
    if (command_line.options.emulator) {
        emulator = KeyboardEmulator::CreateWithDefaultUnit();
        emulator->AddKeyboard(TastrelK0Model());
        std::printf("tastrel: %s\n", EmulatorPlugs::Help().c_str());
        std::fflush(stdout);
    }
    // Kept up to date for checks from outside the process (end-to-end tests, bug reports).
    std::unique_ptr<EmulatorStateFile> state_file;
    if (!command_line.options.emulator_state_path.empty()) {
        state_file = std::make_unique<EmulatorStateFile>(emulator, command_line.options.emulator_state_path);
        if (!state_file->LastError().empty()) {
            std::fprintf(stderr, "tastrel: %s\n", state_file->LastError().c_str());
            return 2;
        }
    }
    // Outlives the window, which stops the engines in its teardown.
    ProgramServices program(&instance, emulator);
    WindowServices services = program.ForMainWindow();
    services.background = std::move(background);
    if (std::getenv(kStartupTraceVariable)) services.on_first_frame = ReportFirstFrame;

    KeyboardDlg window(std::move(services));
    if (!window.CreateMainWindow()) {
        std::fprintf(stderr, "tastrel: cannot create the main window\n");
        return 1;
    }
    window.ShowModal(quorvi::SW_SHOW);
    window.Teardown();
    // The usual ways out end the process directly; a window closed by the desktop ends here, as a
    // normal end of the program.
    return 0;
}
