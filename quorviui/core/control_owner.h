#pragma once
// Something that owns controls in two lists, background areas and ordinary controls: a window's
// manager for its top-level controls, or a control for its children. Both keep the same lists
// with the same locks, and find, add and delete their children the same way.

#include <mutex>
#include <vector>

#include "quorviui/core/control_list.h"
#include "quorviui/os/messages.h"

namespace quorvi {

class MControl;
class PaintManager;

inline constexpr UINT kAreaList = 0;
inline constexpr UINT kControlList = 1;

class ControlOwner {
public:
    virtual ~ControlOwner() = default;
    // Takes ownership of `control` and appends it to list `list_kind` (kAreaList or kControlList).
    void AppendControl(MControl* control, UINT list_kind);
    virtual PaintManager* OwnerManager() = 0;

    // The control with `id` among the children and their descendants, controls before areas.
    MControl* GetControl(UINT id) const;
    const std::vector<MControl*>& GetControls() const { return m_controls.Items(); }
    const std::vector<MControl*>& GetAreas() const { return m_areas.Items(); }
    // Threads other than the window's take these while they change or walk the lists.
    std::recursive_mutex& ControlsLock() const { return m_controls.Lock(); }
    std::recursive_mutex& AreasLock() const { return m_areas.Lock(); }

protected:
    // Deletes the children of one list, or of both (areas first).
    static void DeleteAll(ControlList& list);
    void DeleteChildren();

    ControlList m_areas;
    ControlList m_controls;
};

}  // namespace quorvi
