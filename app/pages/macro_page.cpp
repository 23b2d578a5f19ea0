#include "app/pages/macro_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void MacroPage::Build(quorvi::MTabLayout&) {}

void MacroPage::Place(quorvi::CRect) {}

void MacroPage::AddRoutes(ControlDispatchTable&) {}

}  // namespace tastrel
