#pragma once
// What a WM_DROPFILES message carries: the files dropped on a window, in the order the dragging
// program listed them, and where the pointer was (screen coordinates).

#include <string>
#include <vector>

#include "quorviui/base/geometry.h"

namespace quorvi {

struct DroppedFiles {
    std::vector<std::string> paths;
    CPoint point;
};

}  // namespace quorvi
