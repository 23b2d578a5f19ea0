#pragma once
// Leaving the program from the close button, the tray menu or an outside request: every key is given
// back to the desktop and the tray icon goes, then the process ends at once with exit code 0. Nothing
// else needs saving: every change was stored when it was made.

#include <functional>

namespace tastrel {

class DesktopServices;
class SoftwareMacroEngine;

class ExitSequence {
public:
    using EndProcess = std::function<void(int exit_code)>;

    ExitSequence(SoftwareMacroEngine& engine, DesktopServices& desktop, EndProcess end_process);

    // Safe from any thread; the worker runs it when an update takes over.
    void Run(int exit_code = 0);

private:
    SoftwareMacroEngine& engine_;
    DesktopServices& desktop_;
    EndProcess end_process_;
};

}  // namespace tastrel
