#include "app/platform/process_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "app/xml/unique_fd.h"

extern char** environ;

namespace tastrel {
namespace {

// The spawn attributes and file actions as one RAII object, set up the same way for every start.
class SpawnSetup {
public:
    // stdoutFd, when not -1, becomes the child's standard output.
    SpawnSetup(bool detached, int stdoutFd) {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);

        // The child starts clean: no signal blocked or ignored just because we block or ignore it
        // (we ignore SIGPIPE for our own sockets, for instance).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (detached) flags |= POSIX_SPAWN_SETSID;
        posix_spawnattr_setflags(&attr_, flags);

        // Nothing we hold open (the single-instance lock, the database, device handles, sockets) may
        // leak into the child: an installer that kept our instance lock would stop the new version
        // from starting.
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions_, stdoutFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        if (detached) posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Returns the child's pid, or -1 with errno-style code in *error_code.
    pid_t Spawn(const ArgumentVector& argv, int* error_code) {
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);

        const bool search_path = argv[0].find('/') == std::string::npos;
        pid_t pid = -1;
        // glibc reports a failed exec (missing file, no execute permission, not a program) as the
        // result of the call itself, so "started" below means the program really runs.
        const int rc = search_path ? posix_spawnp(&pid, args[0], &actions_, &attr_, args.data(), environ)
                                   : posix_spawn(&pid, args[0], &actions_, &attr_, args.data(), environ);
        if (rc != 0) {
            *error_code = rc;
            return -1;
        }
        return pid;
    }

private:
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

pid_t SpawnChecked(const ArgumentVector& argv, bool detached, std::string* error, int stdoutFd = -1) {
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = "no program given";
        return -1;
    }
    SpawnSetup setup(detached, stdoutFd);
    int error_code = 0;
    const pid_t pid = setup.Spawn(argv, &error_code);
    if (pid < 0 && error) *error = argv[0] + ": " + std::generic_category().message(error_code);
    return pid;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the pipe to its end, keeping at most `limit` bytes.
std::string ReadToEnd(int fd, std::size_t limit) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, std::min(static_cast<std::size_t>(n), limit - std::min(limit, text.size())));
    }
    return text;
}

}  // namespace

bool StartDetachedProcess(const ArgumentVector& argv, std::string* error) {
    const pid_t pid = SpawnChecked(argv, /*detached=*/true, error);
    if (pid < 0) return false;
    try {
        std::thread([pid] { WaitForExit(pid); }).detach();
    } catch (const std::system_error&) {
        // Without a thread to collect it the child still runs; it only stays a zombie until we end.
    }
    return true;
}

int RunProcessAndWait(const ArgumentVector& argv, std::string* error) {
    const pid_t pid = SpawnChecked(argv, /*detached=*/false, error);
    if (pid < 0) return -1;
    return WaitForExit(pid);
}

std::optional<ProcessOutput> RunProcessForOutput(const ArgumentVector& argv, std::string* error) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::generic_category().message(errno);
        return std::nullopt;
    }
    UniqueFd read_end(pipe_fds[0]);
    UniqueFd write_end(pipe_fds[1]);
    const pid_t pid = SpawnChecked(argv, /*detached=*/false, error, write_end.get());
    // Our copy of the write end must go, or the read below would never see the end of the output.
    write_end.Close();
    if (pid < 0) return std::nullopt;
    ProcessOutput result;
    result.output = ReadToEnd(read_end.get(), kMaxProcessOutput);
    result.exitCode = WaitForExit(pid);
    return result;
}

}  // namespace tastrel
