#include "app/window/exit_sequence.h"

#include "app/keys/software_macro_engine.h"
#include "app/window/desktop_services.h"

namespace tastrel {

ExitSequence::ExitSequence(SoftwareMacroEngine& engine, DesktopServices& desktop, EndProcess end_process)
    : engine_(engine), desktop_(desktop), end_process_(std::move(end_process)) {}

void ExitSequence::Run(int exit_code) {
    // Releases every held key, stops the key monitor and clears the filter's table, so no key stays
    // down or withheld once we are gone.
    engine_.Shutdown();
    if (desktop_.IsTrayIconShown()) desktop_.RemoveTrayIcon();
    end_process_(exit_code);
}

}  // namespace tastrel
