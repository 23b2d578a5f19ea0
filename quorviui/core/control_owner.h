#pragma once
// Something that owns controls in two lists (background areas and ordinary controls): a window's
// manager for top-level controls, or a container control for its children.

#include "quorviui/os/messages.h"

namespace quorvi {

class MControl;
class PaintManager;

inline constexpr UINT kAreaList = 0;
inline constexpr UINT kControlList = 1;

class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    // Takes ownership of `control` and appends it to list `list_kind` under that list's lock.
    virtual void AppendControl(MControl* control, UINT list_kind) = 0;
    virtual PaintManager* OwnerManager() = 0;
};

}  // namespace quorvi
