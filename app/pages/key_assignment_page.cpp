#include "app/pages/key_assignment_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void KeyAssignmentPage::Build(quorvi::MTabLayout&) {}

void KeyAssignmentPage::Place(quorvi::CRect) {}

void KeyAssignmentPage::AddRoutes(ControlDispatchTable&) {}

}  // namespace tastrel
