#pragma once
// A window's part in drag and drop. It is the window's drop target: files dropped on the window
// from a file manager reach it as STM_SETIMAGE with the first file loaded as a picture. And it
// drags controls: a press on an enabled control whose drag switch is on arms a drag, a move of
// more than a few pixels with the button held starts it (the pointer is kept inside the window
// and a picture of the control follows it), and the release drops the control's picture on the
// window; Escape or losing the focus cancels. Nothing starts a drag when no control enables it.
//
// The window's manager hands it every message before its own handling.

#include <memory>

#include "quorviui/dragdrop/data_object.h"
#include "quorviui/dragdrop/drag_source_helper.h"
#include "quorviui/dragdrop/drop_target.h"

namespace quorvi {

class MControl;
class PaintManager;

class DragDrop {
public:
    // How far (on either axis) the pointer must move with the button held before a drag starts.
    static constexpr int kDragThreshold = 4;

    explicit DragDrop(PaintManager& manager);
    ~DragDrop();
    DragDrop(const DragDrop&) = delete;
    DragDrop& operator=(const DragDrop&) = delete;

    // Makes the window a drop target for pictures and files; 0 when it has no window.
    BOOL InitDragDrop();
    // Returns true when the message was taken by a drag or a drop.
    bool OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam);

    bool IsArmed() const { return armed_ != nullptr; }
    bool IsDragging() const { return dragging_; }
    const CDragSourceHelper* GetDragImage() const { return image_.get(); }
    CIDropTarget& GetDropTarget() { return target_; }

private:
    void Arm(CPoint point);
    bool StartDrag(CPoint point);
    // Ends the drag; with `drop` the control's picture is dropped at `point`.
    void EndDrag(bool drop, CPoint point);
    // The dragged control as it looks: its own drop picture, else what the window shows of it.
    Surface DragPicture(MControl& control);

    PaintManager& manager_;
    CIDropTarget target_;
    bool registered_ = false;
    MControl* armed_ = nullptr;
    CPoint start_;
    bool dragging_ = false;
    std::unique_ptr<CIDataObject> data_;
    std::unique_ptr<CDragSourceHelper> image_;
};

}  // namespace quorvi
