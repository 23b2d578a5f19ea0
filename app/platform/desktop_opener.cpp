#include "app/platform/desktop_opener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "app/platform/process_launcher.h"

namespace tastrel {
namespace {

// The path must be absolute, so a bare name is never looked up on PATH; a directory fails S_ISREG
// even when its search bit is set.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool HasScheme(std::string_view address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return false;
    }
    for (char c : address.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool IsSafeOpenTarget(std::string_view target) {
    return !target.empty() && target.front() != '-' && target.find('\0') == std::string_view::npos;
}

OpenResult DesktopOpener::Open(std::string_view target) const {
    if (!IsSafeOpenTarget(target)) return OpenResult::Refused;
    const std::string text(target);
    // Files on some mounts carry the execute bit without being programs; those still open through
    // the opener when running them fails.
    if (IsExecutableFile(text) && StartDetachedProcess({text})) return OpenResult::Started;
    return StartDetachedProcess({opener_, text}) ? OpenResult::Started : OpenResult::CouldNotStart;
}

OpenResult DesktopOpener::OpenWebAddress(std::string_view address) const {
    if (!IsSafeOpenTarget(address)) return OpenResult::Refused;
    if (HasScheme(address)) return Open(address);
    return Open("http://" + std::string(address));
}

}  // namespace tastrel
