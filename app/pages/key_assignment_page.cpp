#include "app/pages/key_assignment_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void KeyAssignmentPage::Build(quorvi::MTabLayout& panel) { profiles_.Build(panel); }

void KeyAssignmentPage::Place(quorvi::CRect panel) { profiles_.Place(panel); }

void KeyAssignmentPage::AddRoutes(ControlDispatchTable& table) { profiles_.AddRoutes(table); }

}  // namespace tastrel
