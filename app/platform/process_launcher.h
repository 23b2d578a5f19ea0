#pragma once
// The one place that starts other programs (installers, the firmware tool, the driver tool, the desktop's
// opener). Programs are always started from an argument vector with posix_spawn, never through a shell, so
// no path or address handed in can be read as a command.

#include <optional>
#include <string>
#include <vector>

namespace tastrel {

// argv[0] is the program: a path when it contains a '/', otherwise a name looked up in PATH.
using ArgumentVector = std::vector<std::string>;

// Starts the program so that it outlives us: it runs in its own session with standard input from
// /dev/null, and we collect its exit status in the background so it never lingers as a zombie.
// Returns false, with the reason in *error when given, if the program could not be started
// (missing, not executable, not a program).
bool StartDetachedProcess(const ArgumentVector& argv, std::string* error = nullptr);

// Starts the program and waits for it to end. Returns its exit code, or -1 when it could not be started
// or did not exit normally (killed by a signal).
int RunProcessAndWait(const ArgumentVector& argv, std::string* error = nullptr);

struct ProcessOutput {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // what it wrote to standard output, at most kMaxProcessOutput bytes
};
inline constexpr std::size_t kMaxProcessOutput = 1u << 20;

// Starts the program, collects its standard output and waits for it to end (dialog tools answer this
// way). Nothing when the program could not be started. Output past the limit is read and dropped, so
// a chatty program never blocks on a full pipe.
std::optional<ProcessOutput> RunProcessForOutput(const ArgumentVector& argv, std::string* error = nullptr);

}  // namespace tastrel
