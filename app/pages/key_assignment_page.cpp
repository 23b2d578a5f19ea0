#include "app/pages/key_assignment_page.h"

#include "quorviui/controls/mpanel.h"

namespace tastrel {

void KeyAssignmentPage::Build(quorvi::MTabLayout& panel) { profiles_.Build(panel); }

void KeyAssignmentPage::Place(quorvi::CRect panel) { profiles_.Place(panel); }

void KeyAssignmentPage::AddRoutes(ControlDispatchTable& table) { profiles_.AddRoutes(table); }

void KeyAssignmentPage::OnLayoutLoaded(const LayoutState&) { profiles_.OnLayoutLoaded(); }

void KeyAssignmentPage::OnProfileApplied() { profiles_.OnProfileApplied(); }

void KeyAssignmentPage::OnLanguageChanged() {
    BasicPage::OnLanguageChanged();
    profiles_.OnLanguageChanged();
}

bool KeyAssignmentPage::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) {
    return profiles_.OnWindowMessage(msg, wparam, lparam);
}

}  // namespace tastrel
