#pragma once
// A window as the target of drops: it accepts pictures and files, releases whatever control the
// drop leaves pressed, turns the dropped content into a picture (the first file is loaded as an
// image) and hands it to the window with STM_SETIMAGE. The picture stays the target's; a window
// that keeps it takes a copy.

#include <vector>

#include "quorviui/dragdrop/data_object.h"
#include "quorviui/os/messages.h"

namespace quorvi {

class CIDropTarget {
public:
    // The window drops are delivered to; 0 when it is not a window.
    BOOL SetTargetWnd(HWND hwnd);
    HWND GetTargetWnd() const { return target_; }
    void AddSupportedFormat(DropFormat format);
    bool Accepts(const CIDataObject& data) const;

    // Delivers a drop at `point` (client coordinates). Content in no accepted format, or a file
    // that is not a picture, is ignored. Returns whether STM_SETIMAGE was sent.
    bool Drop(const CIDataObject& data, CPoint point);

private:
    HWND target_ = 0;
    std::vector<DropFormat> accepted_;
};

}  // namespace quorvi
