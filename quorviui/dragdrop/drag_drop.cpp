/*
 * Runs drags of controls and receives drops for one window. A left press arms the hovered control,
 * and a move past the threshold starts the drag: the pointer is confined, capture is released, a
 * data object with the control's picture is built and a translucent image follows the pointer. The
 * release drops the picture through the drop target. Escape or deactivation ends the drag without
 * dropping. Shell file drops skip the drag state and go straight to the target. `registered_`
 * gates every drop, and `armed_` and `dragging_` keep the steps in order.
 */
#include "quorviui/dragdrop/drag_drop.h"

#include <cstdlib>

#include "quorviui/core/mcontrol.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/dropped_files.h"
#include "quorviui/os/pointer_confinement.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {
namespace {

CPoint PointOf(LPARAM lparam) { return CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); }

}  // namespace

DragDrop::DragDrop(PaintManager& manager) : manager_(manager) {}

// A drag still running at destruction would leave the pointer confined to the window.
DragDrop::~DragDrop() {
    if (dragging_) ReleasePointer(manager_.GetPaintWindow());
}

BOOL DragDrop::InitDragDrop() {
    // Without a registered target, both dragged pictures and dropped files are discarded.
    registered_ = target_.SetTargetWnd(manager_.GetPaintWindow()) != 0;
    if (!registered_) return 0;
    target_.AddSupportedFormat(DropFormat::Bitmap);
    target_.AddSupportedFormat(DropFormat::Files);
    return 1;
}

void DragDrop::Arm(CPoint point) {
    // Cleared first, so a press that fails any test below disarms an earlier press.
    armed_ = nullptr;
    MControl* hover = manager_.GetHoverControl();
    if (!hover || !hover->IsVisible() || !hover->GetResponse() || !hover->PtInRect(point) ||
        !hover->OnCheckMouseResponse(MK_LBUTTON, point))
        return;
    if (!hover->IsDragDrop() || !hover->IsEnabled()) return;
    armed_ = hover;
    start_ = point;
}

Surface DragDrop::DragPicture(MControl& control) {
    // A valid picture the control supplies wins. Otherwise the control's area is cut out of the
    // back buffer, clipped to it: a rect (-5,0,20,10) on a 100x50 buffer copies (0,0,20,10).
    if (const Surface* own = control.GetDropBitmap(); own && own->IsValid()) return own->Copy();
    const CRect rect = control.GetRect().Intersect(CRect(CPoint(), manager_.GetBackBuffer().Size()));
    if (rect.IsRectEmpty()) return Surface();
    Surface picture(rect.Size());
    DrawContext dc(picture);
    dc.Blit(CRect(CPoint(), rect.Size()), manager_.GetBackBuffer(), rect.TopLeft());
    return picture;
}

bool DragDrop::StartDrag(CPoint point) {
    MControl* control = armed_;
    // Disarmed before anything can fail, so after an empty picture the following moves return
    // false instead of retrying.
    armed_ = nullptr;
    const Surface picture = DragPicture(*control);
    if (!picture.IsValid()) return false;
    const HWND hwnd = manager_.GetPaintWindow();
    WindowSystem& ws = WindowSystem::Instance();
    // The pointer is confined before capture is released, so it stays inside the client area for
    // the whole drag.
    ConfinePointer(hwnd, manager_.GetClientRect());
    manager_.ReleaseCapture();
    data_ = std::make_unique<CIDataObject>();
    data_->SetBitmap(picture);
    dragging_ = true;
    image_ = std::make_unique<CDragSourceHelper>();
    // The pointer holds the picture at its centre. Without the picture the drag still runs.
    const CPoint centre(picture.Width() / 2, picture.Height() / 2);
    // For a 40x20 picture the centre is (20,10), so the image's top-left sits 20 px left of and 10
    // px above the pointer.
    if (!image_->InitializeFromBitmap(hwnd, picture, centre, ws.ClientToScreen(hwnd, point))) image_.reset();
    return true;
}

void DragDrop::EndDrag(bool drop, CPoint point) {
    // All drag state is cleared before the drop. Drop sends WM_LBUTTONUP to this same window, and
    // if that comes back here it finds no drag and returns false instead of ending it twice.
    ReleasePointer(manager_.GetPaintWindow());
    std::unique_ptr<CIDataObject> data = std::move(data_);
    image_.reset();
    dragging_ = false;
    if (drop && data && registered_) target_.Drop(*data, point);
}

bool DragDrop::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_DROPFILES: {
            const auto* dropped = reinterpret_cast<const DroppedFiles*>(wparam);
            // Without a target the message is left to the manager. With one it is taken even when
            // no file list came with it.
            if (!registered_ || !dropped) return registered_;
            CIDataObject data;
            data.SetFiles(dropped->paths);
            target_.Drop(data, WindowSystem::Instance().ScreenToClient(manager_.GetPaintWindow(), dropped->point));
            return true;
        }
        case WM_LBUTTONDOWN:
            Arm(PointOf(lparam));
            return false;
        case WM_MOUSEMOVE: {
            const CPoint point = PointOf(lparam);
            if (dragging_) {
                if (image_) image_->MoveTo(WindowSystem::Instance().ClientToScreen(manager_.GetPaintWindow(), point));
                return true;
            }
            // A move with the button up, or with nothing armed, is left to the manager.
            if (!armed_ || !(wparam & MK_LBUTTON)) return false;
            // The armed control went (or the pointer left it for another): nothing to drag.
            if (armed_ != manager_.GetHoverControl()) {
                armed_ = nullptr;
                return false;
            }
            // The pointer must pass kDragThreshold on one axis. From (10,10), a move to (14,13)
            // waits, but (15,10) starts the drag.
            if (std::abs(point.x - start_.x) <= kDragThreshold && std::abs(point.y - start_.y) <= kDragThreshold) return false;
            return StartDrag(point);
        }
        case WM_LBUTTONUP:
            armed_ = nullptr;
            if (!dragging_) return false;
            EndDrag(true, PointOf(lparam));
            return true;
        case WM_KEYDOWN:
            if (!dragging_ || wparam != VK_ESCAPE) return false;
            EndDrag(false, CPoint());
            return true;
        case WM_NCACTIVATE:
            // A zero wparam means the window is losing activation, and that cancels the drag
            // without a drop. The message still goes on to the manager.
            if (!wparam && dragging_) EndDrag(false, CPoint());
            return false;
        default:
            return false;
    }
}

}  // namespace quorvi
