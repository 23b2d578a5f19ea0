#pragma once
// Handing over to an installer or firmware tool: start it, then end this program so the tool can
// replace our files or take the keyboard. Both steps are replaceable so tests can watch them happen.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tastrel {

using ProgramStarter = std::function<bool(const std::vector<std::string>& argv)>;
using ExitFunction = std::function<void(int exit_code)>;

// Ends the process at once with `exit_code`. Called from the worker thread while the UI thread still
// runs, so no static destructors are run under its feet: output is flushed and the process ends.
// Everything the program stores is committed as it is written, so nothing is lost.
[[noreturn]] void EndProcessNow(int exit_code);

// Starts a program detached from us (see StartDetachedProcess).
bool StartProgramDetached(const std::vector<std::string>& argv);

struct HandOff {
    ProgramStarter start_program = StartProgramDetached;
    ExitFunction exit_program = EndProcessNow;

    // Starts `program` with nothing but its path as argument. When it started, ends this process with
    // exit code 0 (so this returns only where the exit is replaced). Returns whether the program started.
    bool StartAndExit(const std::filesystem::path& program) const;
};

}  // namespace tastrel
