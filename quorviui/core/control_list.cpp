/*
 * Each read or change of the vector takes the list's recursive mutex. TakeAll swaps the whole
 * vector out under the lock so the caller can delete controls after releasing it, and Snapshot
 * returns a copy for walks that change the list.
 */
#include "quorviui/core/control_list.h"

#include <algorithm>

#include "quorviui/core/mcontrol.h"

namespace quorvi {

void ControlList::Append(MControl* control) {
    if (!control) return;
    std::lock_guard lock(m_lock);
    m_items.push_back(control);
}

bool ControlList::Remove(MControl* control) {
    std::lock_guard lock(m_lock);
    auto it = std::find(m_items.begin(), m_items.end(), control);
    if (it == m_items.end()) return false;
    // Only the first occurrence is removed.
    m_items.erase(it);
    return true;
}

std::vector<MControl*> ControlList::TakeAll() {
    std::vector<MControl*> taken;
    std::lock_guard lock(m_lock);
    taken.swap(m_items);
    return taken;
}

std::vector<MControl*> ControlList::Snapshot() const {
    std::lock_guard lock(m_lock);
    return m_items;
}

MControl* ControlList::Find(UINT id) const {
    std::lock_guard lock(m_lock);
    for (MControl* control : m_items) {
        if (control->GetControlID() == id) return control;
        // A control's own descendants are searched before its next sibling, so the match found is
        // the first in depth-first order.
        if (MControl* found = control->GetControl(id)) return found;
    }
    return nullptr;
}

}  // namespace quorvi
