#include "app/platform/desktop_file_chooser.h"

namespace tastrel {

std::optional<std::string> DesktopFileChooser::Choose(const FileDialogRequest& request) {
    ChooserAnswer answer = portal_.Choose(request);
    // A cancel in the portal's dialog is the user's answer; only a missing dialog falls back.
    if (answer.kind == ChooserAnswer::Kind::NoDialog) answer = tools_.Choose(request);
    if (answer.kind != ChooserAnswer::Kind::Chosen) return std::nullopt;
    return answer.path;
}

}  // namespace tastrel
