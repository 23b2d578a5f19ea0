#pragma once
// Making a page's controls with their own types: the control is constructed in place, joins its
// container's window and belongs to the container from then on. The class-name factory stays for the
// dialogs that are described by name.

#include <memory>
#include <utility>

#include "quorviui/core/control_owner.h"
#include "quorviui/core/mcontrol.h"

namespace tastrel {

// A control of type T with this id inside `container` (placed later by the page's Place).
template <typename T, typename... Args>
T* AddControl(quorvi::MControl& container, quorvi::UINT id, Args&&... args) {
    auto control = std::make_unique<T>(&container, id, quorvi::CRect{}, std::forward<Args>(args)...);
    T* made = control.get();
    made->SetManager(container.OwnerManager());
    container.AppendControl(control.release(), quorvi::kControlList);
    return made;
}

// The same in the container's background list, drawn below its controls and never taking the mouse.
template <typename T, typename... Args>
T* AddArea(quorvi::MControl& container, quorvi::UINT id, Args&&... args) {
    auto area = std::make_unique<T>(&container, id, quorvi::CRect{}, std::forward<Args>(args)...);
    T* made = area.get();
    made->SetManager(container.OwnerManager());
    container.AppendControl(area.release(), quorvi::kAreaList);
    return made;
}

}  // namespace tastrel
