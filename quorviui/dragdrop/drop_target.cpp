/*
 * Sends drops to one window. A drop is delivered only while the window exists and the data offers
 * an accepted format. The first accepted format offered decides the content: a picture is copied,
 * and a file list loads its first file as an image. The content reaches the window as a picture in
 * STM_SETIMAGE.
 */
#include "quorviui/dragdrop/drop_target.h"

#include <algorithm>

#include "quorviui/os/window_system.h"
#include "quorviui/render/image.h"

namespace quorvi {

BOOL CIDropTarget::SetTargetWnd(HWND hwnd) {
    // A handle that is not a live window stores 0, which makes every later Drop return false.
    target_ = WindowSystem::Instance().IsWindow(hwnd) ? hwnd : 0;
    return target_ ? 1 : 0;
}

void CIDropTarget::AddSupportedFormat(DropFormat format) {
    // Duplicates are skipped. The order of first addition sets the priority Drop uses.
    if (std::find(accepted_.begin(), accepted_.end(), format) == accepted_.end()) accepted_.push_back(format);
}

bool CIDropTarget::Accepts(const CIDataObject& data) const {
    return std::any_of(accepted_.begin(), accepted_.end(), [&](DropFormat f) { return data.HasFormat(f); });
}

bool CIDropTarget::Drop(const CIDataObject& data, CPoint point) {
    WindowSystem& ws = WindowSystem::Instance();
    if (!ws.IsWindow(target_) || !Accepts(data)) return false;
    // A control pressed when the drag began must not stay pressed.
    ws.SendMessage(target_, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Surface picture;
    // Only the first format that is both accepted and offered is tried. If that file is not an
    // image, later formats are not tried and nothing is sent. GetBitmap and front() rely on
    // CIDataObject listing a format only with content behind it.
    for (DropFormat format : accepted_) {
        if (!data.HasFormat(format)) continue;
        if (format == DropFormat::Bitmap) {
            picture = data.GetBitmap()->Copy();
        } else if (const auto image = Image::FromFile(data.GetFiles().front())) {
            picture = image->Frame(0).Copy();
        }
        break;
    }
    // The window is checked again because the WM_LBUTTONUP handler ran in between. The picture is
    // local, so the pointer in LPARAM is valid only while SendMessage runs.
    if (!picture.IsValid() || !ws.IsWindow(target_)) return false;
    ws.SendMessage(target_, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(&picture));
    return true;
}

}  // namespace quorvi
