#pragma once
// Creation of controls by class name. The table in control_factory.cpp lists every class name the
// library accepts with the shape of its constructor; a class that is not built yet has no maker and
// creates nothing. A new control class is added by giving its line a maker.

#include <string_view>

#include "quorviui/core/control_owner.h"
#include "quorviui/core/mcontrol.h"

namespace quorvi {

// Constructs the control of `class_name` (text is passed only to classes whose constructor takes
// one); null for an empty, unknown or not yet available class name.
MControl* ConstructControl(const char* class_name, MObject* parent, UINT id, CRect rect, const char* text, BOOL visible,
                           BOOL enabled);
// Constructs, attaches to the owner's manager (InitControl runs), and appends to the owner's list
// `list_kind` (kAreaList or kControlList). Null when nothing was created.
MControl* CreateControl(UINT list_kind, MObject* parent, ControlOwner& owner, const char* class_name, UINT id, CRect rect,
                        const char* text, BOOL visible, BOOL enabled);
// Whether the name is one the factory accepts (built already or not).
bool IsFactoryClassName(std::string_view class_name);

}  // namespace quorvi
