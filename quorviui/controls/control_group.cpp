/*
 * Finds the controls that share a parent with `control`. When the parent is itself a control, that
 * container's child list is walked under the container's lock. Otherwise the window's paint
 * manager list is walked under the manager's lock, keeping only controls whose parent is the same
 * object.
 */
#include "quorviui/controls/control_group.h"

#include <mutex>
#include <vector>

#include "quorviui/core/paint_manager.h"

namespace quorvi {

void ForEachSibling(MControl& control, const std::function<void(MControl&)>& visit) {
    MObject* parent = control.GetParentObject();
    if (auto* container = dynamic_cast<MControl*>(parent)) {
        std::lock_guard lock(container->ControlsLock());
        // The loop runs over a local vector rather than the container's own list, so changes to
        // that list made during a visit do not affect this walk.
        const std::vector<MControl*> siblings = container->GetControls();
        for (MControl* sibling : siblings)
            if (sibling) visit(*sibling);
        return;
    }
    // Top-level controls of a window: the window's manager keeps them, with the window as parent.
    PaintManager* manager = control.GetManager();
    // Without a manager there is no list to search, so the control is its only known sibling.
    if (!manager) {
        visit(control);
        return;
    }
    std::lock_guard lock(manager->ControlsLock());
    const std::vector<MControl*> siblings = manager->GetControls();
    for (MControl* sibling : siblings)
        if (sibling && sibling->GetParentObject() == parent) visit(*sibling);
}

}  // namespace quorvi
