#include "quorviui/dragdrop/drag_source_helper.h"

namespace quorvi {

// Copies the picture, so the caller's surface can go away during the drag. The popup is placed so
// that `cursor_offset` inside it lies under `pointer_screen`. It is a topmost tool window that
// never activates and lets mouse input through, and it is shown with kOpacity as its layered
// alpha.
BOOL CDragSourceHelper::InitializeFromBitmap(HWND owner, const Surface& picture, CPoint cursor_offset,
                                             CPoint pointer_screen) {
    if (!picture.IsValid()) return 0;
    picture_ = picture.Copy();
    offset_ = cursor_offset;
    const CRect rect(pointer_screen - offset_, picture_.Size());
    if (!Create(owner, "DragImage", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, rect))
        return 0;
    WindowSystem::Instance().SetLayeredAlpha(m_hWnd, kOpacity);
    ShowWindow(SW_SHOWNA);
    return 1;
}

void CDragSourceHelper::MoveTo(CPoint pointer_screen) {
    // Subtracts the same offset as at creation, so the picture keeps its grip point under the
    // pointer. The size and z-order stay as they are.
    const CPoint at = pointer_screen - offset_;
    SetWindowPos(0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect CDragSourceHelper::GetScreenRect() const {
    CRect rect;
    GetWindowRect(rect);
    return rect;
}

LRESULT CDragSourceHelper::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // Only painting is handled here, and every paint presents the whole stored picture.
    if (msg != WM_PAINT) return MWindow::OnWindowMessage(msg, wparam, lparam);
    WindowSystem& ws = WindowSystem::Instance();
    ws.BeginPaint(m_hWnd);
    ws.Present(m_hWnd, picture_.Pixels(), picture_.Stride(), picture_.Size(), CRect(CPoint(), picture_.Size()));
    return 0;
}

}  // namespace quorvi
