/*
 * Routes additions and lookups to the area list or the control list: any list_kind other than
 * kAreaList goes to controls, and lookups try controls before areas.
 */
#include "quorviui/core/control_owner.h"

#include "quorviui/core/mcontrol.h"

namespace quorvi {

void ControlOwner::AppendControl(MControl* control, UINT list_kind) {
    (list_kind == kAreaList ? m_areas : m_controls).Append(control);
}

MControl* ControlOwner::GetControl(UINT id) const {
    if (MControl* found = m_controls.Find(id)) return found;
    return m_areas.Find(id);
}

void ControlOwner::DeleteAll(ControlList& list) {
    // The list is emptied under its lock first, and each control is deleted after the lock is
    // released.
    for (MControl* control : list.TakeAll()) delete control;
}

void ControlOwner::DeleteChildren() {
    DeleteAll(m_areas);
    DeleteAll(m_controls);
}

}  // namespace quorvi
