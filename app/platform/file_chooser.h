#pragma once
// Asking the user for a file to open or a name to save under. Pages hold a FileChooser& so tests put
// a scripted one in its place; the program uses DesktopFileChooser (desktop_file_chooser.h).

#include <optional>
#include <string>

namespace tastrel {

struct FileFilter {
    std::string description;  // "Profile (*.xml)"
    std::string pattern;      // "*.xml"
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;  // empty: the dialog's own default title
    FileFilter filter;
    // X11 window the dialog belongs to (kept above it); 0 for none.
    unsigned long parentWindow = 0;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Shows the dialog and waits for the user. The chosen absolute path, or nothing when the user
    // cancelled or no dialog could be shown. A save dialog confirms before an existing file is
    // replaced.
    virtual std::optional<std::string> Choose(const FileDialogRequest& request) = 0;
};

// The dialogs of the profile and macro exchange files.
enum class ExchangeFileDialog { ExportProfile, ImportProfile, ExportMacro, ImportMacros };
FileDialogRequest ExchangeFileDialogRequest(ExchangeFileDialog dialog);

}  // namespace tastrel
