#pragma once
// The program's file dialogs: the desktop portal's dialog when a portal answers, otherwise zenity or
// kdialog. The call blocks the calling thread until the user has chosen.

#include "app/platform/dialog_tool_file_chooser.h"
#include "app/platform/file_chooser.h"
#include "app/platform/portal_file_chooser.h"

namespace tastrel {

class DesktopFileChooser final : public FileChooser {
public:
    DesktopFileChooser() = default;
    DesktopFileChooser(PortalFileChooser portal, DialogToolFileChooser tools)
        : portal_(std::move(portal)), tools_(std::move(tools)) {}

    std::optional<std::string> Choose(const FileDialogRequest& request) override;

private:
    PortalFileChooser portal_;
    DialogToolFileChooser tools_;
};

}  // namespace tastrel
