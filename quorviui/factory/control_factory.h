#pragma once
// Creation of controls by class name. The table in control_factory.cpp lists every class name the
// library accepts with the shape of its constructor; a class that is not built yet has no maker and
// creates nothing. A new control class is added by giving its line a maker. The factory sits above
// every control folder; dialogs and containers reach it through core/control_creation.h.

#include <string_view>

#include "quorviui/core/control_creation.h"

namespace quorvi {

// Whether the name is one the factory accepts (built already or not).
bool IsFactoryClassName(std::string_view class_name);

}  // namespace quorvi
