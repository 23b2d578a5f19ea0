#include "app/platform/dialog_tool_file_chooser.h"

#include <cstdlib>
#include <utility>

namespace tastrel {
namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Both tools print the chosen path and a line end, and exit 0; anything else is a cancel (the tool
// did show its dialog, or failed in a way another dialog would not mend).
ChooserAnswer AnswerOf(const ProcessOutput& result) {
    std::string path = result.output;
    if (!path.empty() && path.back() == '\n') path.pop_back();
    if (result.exitCode != 0 || path.empty()) return ChooserAnswer::Cancelled();
    return ChooserAnswer::Chosen(std::move(path));
}

}  // namespace

DialogToolFileChooser::DialogToolFileChooser()
    : DialogToolFileChooser([](const ArgumentVector& argv) { return RunProcessForOutput(argv); },
                            EnvironmentValue("XDG_CURRENT_DESKTOP"), EnvironmentValue("HOME")) {}

DialogToolFileChooser::DialogToolFileChooser(CommandRunner runner, std::string currentDesktop,
                                             std::string startFolder)
    : runner_(std::move(runner)),
      kde_first_(currentDesktop.find("KDE") != std::string::npos),
      start_folder_(startFolder.empty() ? "." : std::move(startFolder)) {}

ArgumentVector DialogToolFileChooser::ZenityCommand(const FileDialogRequest& request) {
    ArgumentVector argv = {"zenity", "--file-selection"};
    if (!request.title.empty()) argv.push_back("--title=" + request.title);
    if (request.kind == FileDialogRequest::Kind::Save) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    // zenity's form is "name | patterns"; a "|" inside the name would split it.
    std::string name = request.filter.description;
    for (char& c : name) {
        if (c == '|') c = '/';
    }
    argv.push_back("--file-filter=" + name + " | " + request.filter.pattern);
    return argv;
}

ArgumentVector DialogToolFileChooser::KdialogCommand(const FileDialogRequest& request,
                                                     const std::string& startFolder) {
    ArgumentVector argv = {"kdialog"};
    if (!request.title.empty()) argv.insert(argv.end(), {"--title", request.title});
    if (request.parentWindow != 0) argv.insert(argv.end(), {"--attach", std::to_string(request.parentWindow)});
    argv.push_back(request.kind == FileDialogRequest::Kind::Save ? "--getsavefilename" : "--getopenfilename");
    // kdialog's filter form "patterns|description" is the one every version reads.
    argv.insert(argv.end(), {startFolder, request.filter.pattern + "|" + request.filter.description});
    return argv;
}

ChooserAnswer DialogToolFileChooser::Choose(const FileDialogRequest& request) const {
    ArgumentVector commands[] = {ZenityCommand(request), KdialogCommand(request, start_folder_)};
    if (kde_first_) std::swap(commands[0], commands[1]);
    for (const ArgumentVector& command : commands) {
        if (std::optional<ProcessOutput> result = runner_(command)) return AnswerOf(*result);
    }
    return ChooserAnswer::NoDialog();
}

}  // namespace tastrel
