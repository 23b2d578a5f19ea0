#pragma once
// Creation of controls by class name, as dialogs and containers offer it (CreateControl,
// CreateArea). Which class names exist is known above the controls, in the library's control
// factory (quorviui/factory/control_factory.cpp), the one place that includes every control: this
// layer declares the constructing function and the factory defines it, so core includes no control.

#include "quorviui/core/control_owner.h"
#include "quorviui/core/mcontrol.h"

namespace quorvi {

// Constructs the control of `class_name` (text is passed only to classes whose constructor takes
// one); null for an empty, unknown or not yet available class name. Defined by the control factory.
MControl* ConstructControl(const char* class_name, MObject* parent, UINT id, CRect rect, const char* text, BOOL visible,
                           BOOL enabled);
// Constructs, attaches to the owner's manager (InitControl runs), and appends to the owner's list
// `list_kind` (kAreaList or kControlList). Null when nothing was created.
MControl* CreateControl(UINT list_kind, MObject* parent, ControlOwner& owner, const char* class_name, UINT id, CRect rect,
                        const char* text, BOOL visible, BOOL enabled);

}  // namespace quorvi
