#pragma once
// The picture that follows the pointer while a control is dragged: a small translucent popup that
// never takes the focus and ignores the mouse, showing the dragged control.

#include "quorviui/core/mwindow.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class CDragSourceHelper : public MWindow {
public:
    // How much of the window behind shows through the picture.
    static constexpr int kOpacity = 180;

    // Shows `picture` over `owner`'s screen with the pointer at `cursor_offset` inside it.
    BOOL InitializeFromBitmap(HWND owner, const Surface& picture, CPoint cursor_offset, CPoint pointer_screen);
    // Follows the pointer (screen coordinates).
    void MoveTo(CPoint pointer_screen);
    CRect GetScreenRect() const;

    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    Surface picture_;
    CPoint offset_;
};

}  // namespace quorvi
