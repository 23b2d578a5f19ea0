/*
 * Builds a control by class name through ConstructControl, gives it the owner's manager and
 * appends it to the chosen list; when construction fails, nothing is attached.
 */
#include "quorviui/core/control_creation.h"

namespace quorvi {

MControl* CreateControl(UINT list_kind, MObject* parent, ControlOwner& owner, const char* class_name, UINT id, CRect rect,
                        const char* text, BOOL visible, BOOL enabled) {
    MControl* control = ConstructControl(class_name, parent, id, rect, text, visible, enabled);
    if (!control) return nullptr;
    control->SetManager(owner.OwnerManager());
    owner.AppendControl(control, list_kind);
    return control;
}

}  // namespace quorvi
