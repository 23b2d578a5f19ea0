#pragma once
// Controls that act as a group among their siblings: radio buttons, icon buttons, sensitivity
// entries and menu items, where checking one clears the others of the same class and group name.

#include <cstring>
#include <functional>

#include "quorviui/core/mcontrol.h"

namespace quorvi {

// Calls `visit` for every control that has the same parent as `control` (itself included), in
// drawing order, under the lock of the list they are in.
void ForEachSibling(MControl& control, const std::function<void(MControl&)>& visit);

// Calls `visit` for every sibling of `control` (itself included) that has its class name and its
// group name. T provides GetGroupName().
template <typename T, typename Visit>
void ForEachGroupMember(T& control, Visit visit) {
    const char* class_name = control.GetClassName();
    ForEachSibling(control, [&](MControl& sibling) {
        auto* member = dynamic_cast<T*>(&sibling);
        if (!member || !class_name || !member->IsClass(class_name)) return;
        if (member->GetGroupName() == control.GetGroupName()) visit(*member);
    });
}

}  // namespace quorvi
