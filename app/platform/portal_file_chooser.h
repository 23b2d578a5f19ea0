#pragma once
// File dialogs through the XDG desktop portal (org.freedesktop.portal.FileChooser): the desktop's
// own dialog, in its look and language, also inside sandboxes. The call returns a request object at
// once; the answer comes later as that request's Response signal, which this waits for.

#include <string>

#include "app/platform/chooser_answer.h"
#include "app/platform/file_chooser.h"

namespace tastrel {

inline constexpr char kDesktopPortalName[] = "org.freedesktop.portal.Desktop";

class PortalFileChooser {
public:
    explicit PortalFileChooser(std::string busName = kDesktopPortalName) : bus_name_(std::move(busName)) {}

    // Blocks the calling thread until the user has answered. NoDialog when there is no session bus,
    // no portal, no file chooser in it, or the portal went away before answering.
    ChooserAnswer Choose(const FileDialogRequest& request) const;

private:
    std::string bus_name_;
};

}  // namespace tastrel
