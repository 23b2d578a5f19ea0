#include "app/pages/settings_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void SettingsPage::Build(quorvi::MTabLayout&) {}

void SettingsPage::Place(quorvi::CRect) {}

void SettingsPage::AddRoutes(ControlDispatchTable&) {}

}  // namespace tastrel
