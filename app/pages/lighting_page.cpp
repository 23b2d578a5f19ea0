#include "app/pages/lighting_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void LightingPage::Build(quorvi::MTabLayout&) {}

void LightingPage::Place(quorvi::CRect) {}

void LightingPage::AddRoutes(ControlDispatchTable&) {}

}  // namespace tastrel
