/*
 * Finds the program folder and builds the per-user XDG paths. The program folder starts from the
 * executable's own path, read from /proc/self/exe, and is the first candidate folder that holds
 * config.xml. User paths hang below the XDG data and config homes, which fall back to folders
 * under the home directory. CreateFolderTree makes those folders before files are written into
 * them.
 */
#include "app/core/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/core/process_state.h"
#include "app/core/product_description.h"

namespace tastrel {
namespace {

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink neither adds a NUL nor reports truncation, so a result that fills the whole
        // buffer may be cut short. The buffer then doubles and the read repeats.
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    // "/" as the last resort keeps the result non-empty, which XdgFolder's home.back() relies on.
    return "/";
}

// An XDG base directory variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, std::string_view fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        std::string folder(value);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    std::string home = HomeFolder();
    if (home.back() != '/') home += '/';
    return home + std::string(fallbackBelowHome);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ExecutableFolder() {
    std::string exe = ExecutablePath();
    std::size_t slash = exe.rfind('/');
    // A failed readlink gives an empty path with no slash, hence "."; "/tastrel" gives "/".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::vector<std::string> ProductFolderCandidates(const std::string& executableFolder) {
    // For example, "/opt/bin" gives "/opt/bin/../share/tastrel", which normalises to
    // "/opt/share/tastrel".
    std::string installed = std::filesystem::path(executableFolder + "/../share/tastrel").lexically_normal().string();
    if (installed.size() > 1 && installed.back() == '/') installed.pop_back();
    return {executableFolder, installed};
}

std::optional<std::string> FindProductFolder(const std::string& executableFolder) {
    for (const std::string& folder : ProductFolderCandidates(executableFolder)) {
        struct stat st {};
        // Only a regular file named config.xml counts; a directory of that name does not.
        if (::stat(ProductDescriptionPath(folder).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return folder;
    }
    return std::nullopt;
}

std::string ProgramFolder() {
    const std::string executableFolder = ExecutableFolder();
    return FindProductFolder(executableFolder).value_or(executableFolder);
}

std::string ProgramFolderSlash() {
    std::string folder = ProgramFolder();
    // The folder is never empty, since ExecutableFolder returns at least "." or "/". "/" stays as
    // it is, and "/opt/share/tastrel" becomes "/opt/share/tastrel/".
    return folder.back() == '/' ? folder : folder + '/';
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

// The device name is read at call time, so the result follows whatever SetDeviceName stored last.
std::string UserDataFolder() { return UserDataFolder(ProcessState::Instance().DeviceName()); }

std::string UserDataFolder(std::string_view deviceName) {
    return DataHome() + "/" + std::string(deviceName) + " Files/";
}

std::string SettingsFilePath(std::string_view deviceName) {
    return ConfigHome() + "/" + std::string(deviceName) + "/settings.ini";
}

std::string AutostartEntryPath(std::string_view deviceName) {
    return ConfigHome() + "/autostart/" + std::string(deviceName) + ".desktop";
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Only ASCII control bytes and DEL are rejected, so bytes of 0x80 and above, as in UTF-8
        // names, pass.
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool CreateFolderTree(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    // Create each level in turn; errors on the way show in the final check.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    }
    // The results of the intermediate mkdir calls are ignored. The last mkdir decides, and EEXIST
    // with a directory there still counts as success, for example when another process made it in
    // between.
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // EEXIST for a file of that name gives false.
    return errno == EEXIST && IsDirectory(path);
}

}  // namespace tastrel
