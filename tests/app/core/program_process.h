#pragma once
// The real program started as a user starts it, with user folders of its own below a scratch folder.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/xml/encoding_samples.h"
#include "tests/support/wait_until.h"

extern char** environ;

namespace tastrel::testing {

inline const std::string kProgram = std::string(TASTREL_PROGRAM_DIR) + "/tastrel";

// A started copy of the program with its own user folders; killed if a test leaves it running.
class ProgramProcess {
public:
    // `locale` is the LANG the program starts with.
    ProgramProcess(const ScratchFolder& home, std::vector<std::string> args = {"--emulator"},
                   const std::string& locale = "en_US.UTF-8") {
        std::vector<std::string> env;
        std::string asanOptions = "ASAN_OPTIONS=";
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            if (entry.rfind(asanOptions, 0) == 0) asanOptions = entry + ":";
            for (const char* own : {"XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "SDL_VIDEODRIVER=", "LC_ALL=",
                                    "LANG=", "ASAN_OPTIONS="}) {
                if (entry.rfind(own, 0) == 0) entry.clear();
            }
            if (!entry.empty()) env.push_back(entry);
        }
        // SDL's X11 event handling leaves two small blocks from a library it unloads again, which
        // the leak checker of a sanitizer build reports as the program's exit code. Our own code's
        // leaks are checked by the unit tests.
        env.push_back(asanOptions + "detect_leaks=0");
        env.push_back("XDG_RUNTIME_DIR=" + home.Path());
        env.push_back("XDG_DATA_HOME=" + home.File("data"));
        env.push_back("XDG_CONFIG_HOME=" + home.File("config"));
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("LANG=" + locale);
        args.insert(args.begin(), kProgram);
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        started_ = ::posix_spawn(&pid_, kProgram.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
    }
    ~ProgramProcess() {
        if (started_ && !exit_code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return started_; }
    // The exit code once the process has ended within the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        WaitUntil([&] {
            int status = 0;
            if (!exit_code_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return exit_code_.has_value();
        }, limit);
        return exit_code_;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
    std::optional<int> exit_code_;
};

}  // namespace tastrel::testing
