#pragma once
// A second opinion on JSON text: Python's json module loads each file and writes it back in compact form,
// one document a line. A document that comes back unchanged is valid JSON, and compact text in the form
// Python writes it (which our writer follows) compares equal character for character.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tastrel::testing {

// Python's output, or nothing when python3 could not be started or refused a file.
inline std::optional<std::string> PythonJsonRoundTrip(const std::vector<std::string>& paths) {
    static constexpr char kScript[] =
        "import json, sys\n"
        "for path in sys.argv[1:]:\n"
        "    with open(path, encoding='utf-8') as f:\n"
        "        text = json.dumps(json.load(f), ensure_ascii=False, separators=(',', ':'))\n"
        "    sys.stdout.buffer.write((text + '\\n').encode('utf-8'))\n";
    std::vector<const char*> argv = {"python3", "-c", kScript};
    for (const std::string& path : paths) argv.push_back(path.c_str());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string output;
    char buffer[4096];
    while (rc == 0) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

}  // namespace tastrel::testing
