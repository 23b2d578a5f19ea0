/*
 * Names the program a process runs from /proc. It uses the file name at the end of the exe link,
 * without the kernel's deleted marker. When that link cannot be read, it falls back to the first
 * line of the comm file.
 */
#include "app/platform/process_executable.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <string_view>

namespace tastrel {
namespace {

std::string ProcFile(int pid, std::string_view name) {
    return "/proc/" + std::to_string(pid) + "/" + std::string(name);
}

std::string FileNameOf(std::string_view path) {
    // The kernel marks a program file that was replaced (an update) while the process ran.
    constexpr std::string_view kDeleted = " (deleted)";
    // "/usr/bin/app (deleted)" becomes "/usr/bin/app", then "app" below.
    if (path.ends_with(kDeleted)) path.remove_suffix(kDeleted.size());
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExecutableLink(int pid) {
    std::array<char, 4096> target{};
    const ssize_t length = readlink(ProcFile(pid, "exe").c_str(), target.data(), target.size());
    // A failed readlink, or a target that fills the whole buffer and so may be cut short, gives an
    // empty name, which sends the caller to the comm fallback.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
    return FileNameOf(std::string_view(target.data(), static_cast<std::size_t>(length)));
}

std::string CommandName(int pid) {
    std::ifstream comm(ProcFile(pid, "comm"));
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::string ExecutableNameOf(int pid) {
    // Zero and negative ids name no single process here and give an empty name.
    if (pid <= 0) return {};
    std::string name = ExecutableLink(pid);
    return name.empty() ? CommandName(pid) : name;
}

}  // namespace tastrel
