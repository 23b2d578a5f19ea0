#pragma once
// One list of child controls and the re-entrant lock that guards it. A window's manager keeps two
// for its top-level controls (background areas, drawn first, and ordinary controls), and every
// control keeps two for its children, so both own them through ControlOwner.
//
// A walk over the list holds its lock (`std::lock_guard lock(list.Lock()); for (MControl* c : list)`);
// the lock is re-entrant because a walk calls into controls that walk their own lists and, now and
// then, this one again. A walk that may add or remove controls takes a Snapshot instead.

#include <mutex>
#include <vector>

#include "quorviui/os/messages.h"

namespace quorvi {

class MControl;

class ControlList {
public:
    ControlList() = default;
    ControlList(const ControlList&) = delete;
    ControlList& operator=(const ControlList&) = delete;

    // Appends `control` (a null control is ignored).
    void Append(MControl* control);
    // Takes `control` out of the list without deleting it; false when it was not in the list.
    bool Remove(MControl* control);
    // Takes every control out, in order, for the caller to delete outside the lock: a control being
    // deleted reaches back into its owner.
    std::vector<MControl*> TakeAll();
    // The controls as they are now.
    std::vector<MControl*> Snapshot() const;
    // Depth-first: each control before its own descendants (controls first, then areas); null
    // when no control has that id.
    MControl* Find(UINT id) const;

    std::recursive_mutex& Lock() const { return m_lock; }
    const std::vector<MControl*>& Items() const { return m_items; }
    std::vector<MControl*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<MControl*>::const_iterator end() const { return m_items.end(); }
    std::vector<MControl*>::const_reverse_iterator rbegin() const { return m_items.rbegin(); }
    std::vector<MControl*>::const_reverse_iterator rend() const { return m_items.rend(); }

private:
    std::vector<MControl*> m_items;
    mutable std::recursive_mutex m_lock;
};

}  // namespace quorvi
