// tastrelctl: the keyboard's lighting, profiles and macros from the command line. When the window program
// runs, each command goes to it over its single-instance socket, so its pages, database and worker stay
// the one owner of the keyboard; otherwise tastrelctl holds the program's lock while it opens the
// database and the keyboard itself.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/language_choice.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/core/settings_store.h"
#include "app/core/single_instance.h"
#include "app/core/sleeper.h"
#include "app/program/standalone_control.h"
#include "emulator/emulator_state_file.h"
#include "emulator/keyboard_emulator.h"

namespace {

using namespace tastrel;

// A profile import reaches the keyboard within this; a program that takes longer is not answering.
constexpr int kAnswerTimeoutMs = 30000;
// How long to wait for a window program that holds the lock but does not listen yet (it is starting).
constexpr int kStartingProgramWaitMs = 3000;
constexpr int kRetryPauseMs = 50;

struct GlobalOptions {
    bool emulator = false;
    std::string emulator_state_path;
    std::vector<std::string> command;
};

int Print(const ControlAnswer& answer) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
}

int UsageError(const std::string& message) {
    return Print({kExitUsage, "", "tastrelctl: " + message + "\nTry 'tastrelctl --help' for more information.\n"});
}

// Files are named relative to where tastrelctl runs, not where the program runs.
void MakeFilesAbsolute(std::vector<std::string>& args) {
    for (const std::size_t position : FileArgumentPositions(args)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(args[position], error);
        if (!error) args[position] = absolute.string();
    }
}

ControlAnswer RunAlone(const GlobalOptions& options, const std::vector<std::string>& args) {
    ProcessState& process = ProcessState::Instance();
    process.SetLanguageId(
        ChooseStartupLanguage(SettingsStore::ForCurrentDevice(), UserInterfaceLanguageId(), ProgramFolderSlash()));
    CreateFolderTree(UserDataFolder() + "db");
    std::shared_ptr<KeyboardEmulator> emulator;
    std::unique_ptr<EmulatorStateFile> state_file;
    if (options.emulator) {
        emulator = KeyboardEmulator::CreateWithDefaultUnit();
        emulator->AddKeyboard(TastrelK0Model());
        HidDeviceManager::Instance().SetBackend(emulator);
        if (!options.emulator_state_path.empty()) {
            state_file = std::make_unique<EmulatorStateFile>(emulator, options.emulator_state_path);
        }
    }
    StandaloneControl control(StandaloneSources{HidDeviceManager::Instance(), KeyboardDB::Instance(), RealSleeper::Instance(),
                                                ProgramFolder(), UserDataFolder(), options.emulator});
    control.Open();
    return control.Run(args);
}

}  // namespace

int main(int argc, char** argv) {
    GlobalOptions options;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--emulator") {
            options.emulator = true;
        } else if (arg.rfind("--emulator-state=", 0) == 0) {
            options.emulator_state_path = arg.substr(17);
        } else if (arg == "--emulator-state" && first + 1 < argc) {
            options.emulator_state_path = argv[++first];
        } else if (arg == "--version") {
            std::printf("tastrelctl %s\n", TASTREL_VERSION);
            return 0;
        } else {
            break;
        }
    }
    if (!options.emulator_state_path.empty() && !options.emulator) return UsageError("--emulator-state needs --emulator");
    std::vector<std::string> args(argv + first, argv + argc);
    if (const std::optional<ControlAnswer> answer = CheckControlArguments(args)) return Print(*answer);
    MakeFilesAbsolute(args);
    if (options.emulator) args.insert(args.begin(), "--emulator");

    if (const std::string executableFolder = ExecutableFolder(); !FindProductFolder(executableFolder)) {
        std::fprintf(stderr, "tastrelctl: no product files: looked for config.xml beside %s\n", executableFolder.c_str());
    }
    ProcessState& process = ProcessState::Instance();
    if (std::optional<std::string> name = ReadDeviceName(ProgramFolder())) process.SetDeviceName(*name);
    const std::string deviceName = process.DeviceName();
    const std::string runtimeFolder = SingleInstance::RuntimeFolder(deviceName);

    for (int waited = 0;; waited += kRetryPauseMs) {
        ControlAnswer answer;
        switch (SingleInstance::SendControlRequest(runtimeFolder, deviceName, args, kAnswerTimeoutMs, answer)) {
            case SingleInstance::ControlResult::Answered: return Print(answer);
            case SingleInstance::ControlResult::Failed:
                return Print({kExitRefused, "", "tastrelctl: the running Tastrel program did not answer\n"});
            case SingleInstance::ControlResult::NotRunning: break;
        }
        // No program listens: take its lock, so none starts while this one talks to the keyboard.
        SingleInstance instance(runtimeFolder, deviceName);
        if (instance.Acquire() == SingleInstance::Result::First) return Print(RunAlone(options, args));
        if (waited >= kStartingProgramWaitMs) {
            return Print({kExitRefused, "", "tastrelctl: the Tastrel program is running but does not answer\n"});
        }
        RealSleeper::Instance().SleepMs(kRetryPauseMs);
    }
}
