/*
 * Builds file paths for numbered module resources and for skin files, and finds the folders of the
 * running executable and of the library itself. A resource path is the module folder plus
 * "<id>.<lower-case type>". Skin names are rebuilt part by part and refused when any part is "..".
 * The folder lookups fall back from the library's file to the executable, and from there to "./".
 */
#include "quorviui/render/resources.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace quorvi {
namespace {

// Keeps the trailing slash, so "a/b.png" gives "a/". A name with no slash at all gives "./".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

std::string ResourceModule::PathOf(UINT id, std::string_view type) const {
    // Checked first because path.back() below needs a non-empty folder.
    if (folder.empty()) return {};
    std::string lower(type);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string path = folder;
    // Folder "res", id 101, type "PNG" give "res/101.png".
    if (path.back() != '/') path += '/';
    return path + std::to_string(id) + "." + lower;
}

std::string SkinRelativePath(std::string_view name) {
    std::string path;
    std::size_t start = 0;
    // Looping while start <= size visits the last part, the one after the final separator. Because
    // end is clamped to size, start then becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    return FolderOf(std::string(buffer, std::size_t(n)));
}

std::string LibraryFolder() {
    Dl_info info{};
    // dladdr on one of this library's own functions names the file it was loaded from. When that
    // fails, the executable's folder is used instead.
    if (dladdr(reinterpret_cast<const void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return ExecutableFolder();
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return FolderOf(info.dli_fname);
    return FolderOf(resolved);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // Only regular files count; folders and missing paths give false.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace quorvi
