#include "app/update/hand_off.h"

#include <cstdio>
#include <cstdlib>

#include "app/platform/process_launcher.h"

namespace tastrel {

void EndProcessNow(int exit_code) {
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

bool StartProgramDetached(const std::vector<std::string>& argv) { return StartDetachedProcess(argv); }

bool HandOff::StartAndExit(const std::filesystem::path& program) const {
    // Always a path, never a bare name that would be looked up in PATH.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(program, error);
    if (error || !start_program({absolute.string()})) return false;
    exit_program(0);
    return true;
}

}  // namespace tastrel
