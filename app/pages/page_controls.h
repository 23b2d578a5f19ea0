#pragma once
// Making a page's controls with their own types: the control is constructed in place, joins its
// container's window and belongs to the container from then on. The class-name factory stays for the
// dialogs that are described by name.

#include <memory>
#include <utility>

#include "quorviui/core/control_owner.h"
#include "quorviui/core/mcontrol.h"
#include "quorviui/core/mdialog.h"
#include "quorviui/core/paint_manager.h"

namespace tastrel {

namespace page_controls_detail {

template <typename T, typename... Args>
T* Append(quorvi::MObject& parent, quorvi::ControlOwner& owner, quorvi::UINT id, quorvi::UINT list, Args&&... args) {
    auto control = std::make_unique<T>(&parent, id, quorvi::CRect{}, std::forward<Args>(args)...);
    T* made = control.get();
    made->SetManager(owner.OwnerManager());
    owner.AppendControl(control.release(), list);
    return made;
}

}  // namespace page_controls_detail

// A control of type T with this id inside `container` (placed later by the page's Place).
template <typename T, typename... Args>
T* AddControl(quorvi::MControl& container, quorvi::UINT id, Args&&... args) {
    return page_controls_detail::Append<T>(container, container, id, quorvi::kControlList, std::forward<Args>(args)...);
}

// The same in the container's background list, drawn below its controls and never taking the mouse.
template <typename T, typename... Args>
T* AddArea(quorvi::MControl& container, quorvi::UINT id, Args&&... args) {
    return page_controls_detail::Append<T>(container, container, id, quorvi::kAreaList, std::forward<Args>(args)...);
}

// A top-level control of a dialog.
template <typename T, typename... Args>
T* AddControl(quorvi::MDialog& dialog, quorvi::UINT id, Args&&... args) {
    return page_controls_detail::Append<T>(dialog, dialog.GetPaintManager(), id, quorvi::kControlList,
                                           std::forward<Args>(args)...);
}

}  // namespace tastrel
