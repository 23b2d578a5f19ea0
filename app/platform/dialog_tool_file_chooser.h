#pragma once
// File dialogs through the desktop's small dialog programs, for sessions without a file chooser
// portal: zenity (GTK) and kdialog (KDE). The one that matches the desktop is tried first; a tool
// that is not installed passes the turn to the other.

#include <functional>
#include <optional>
#include <string>

#include "app/platform/chooser_answer.h"
#include "app/platform/file_chooser.h"
#include "app/platform/process_launcher.h"

namespace tastrel {

class DialogToolFileChooser {
public:
    // Runs a tool and returns its output; nothing when it could not be started.
    using CommandRunner = std::function<std::optional<ProcessOutput>(const ArgumentVector&)>;

    // The real tools, in the order that suits $XDG_CURRENT_DESKTOP, starting in the home folder.
    DialogToolFileChooser();
    DialogToolFileChooser(CommandRunner runner, std::string currentDesktop, std::string startFolder);

    ChooserAnswer Choose(const FileDialogRequest& request) const;

    // The command lines, for the record and the tests.
    static ArgumentVector ZenityCommand(const FileDialogRequest& request);
    static ArgumentVector KdialogCommand(const FileDialogRequest& request, const std::string& startFolder);

private:
    CommandRunner runner_;
    bool kde_first_;
    std::string start_folder_;
};

}  // namespace tastrel
