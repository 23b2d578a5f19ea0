/*
 * Hosts the field's editor in a borderless popup placed over the editor on screen. ShowAt creates
 * or moves the window, and Paint draws the owning MEdit's text box into an off-screen surface and
 * presents it. A timer toggles the caret's phase. Mouse messages are shifted back into the field's
 * window coordinates and passed to the owner, so the field and the popup share the owner's box
 * state.
 */
#include "quorviui/controls/edit_popup.h"

#include "quorviui/controls/medit.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {

void EditPopup::ShowAt(HWND owner_window, CRect screen) {
    WindowSystem& ws = WindowSystem::Instance();
    // A window that is gone, or was made for another owner window, is destroyed and made again;
    // otherwise it is only moved and resized, without activating it or changing its z-order.
    if (!ws.IsWindow(m_hWnd) || GetParentHwnd() != owner_window) {
        DestroyWindow();
        Create(owner_window, GetWindowClassName(), WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, screen);
    } else {
        SetWindowPos(0, screen.left, screen.top, screen.Width(), screen.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(SW_SHOWNA);
    Repaint();
}

void EditPopup::Hide() {
    SetCaretOn(false);
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void EditPopup::Repaint() { WindowSystem::Instance().InvalidateRect(m_hWnd, nullptr, 0); }

void EditPopup::SetCaretOn(bool on) {
    caret_on_ = on;
    // The phase restarts at the same value as the switch, so turning the caret on shows it at once
    // and the first timer tick hides it.
    caret_phase_ = on;
    if (on) SetTimer(kCaretTimerId, WindowSystem::kCaretBlinkMs);
    else KillTimer(kCaretTimerId);
    Repaint();
}

void EditPopup::Paint() {
    WindowSystem& ws = WindowSystem::Instance();
    ws.BeginPaint(m_hWnd);
    const CRect client = ws.GetClientRect(m_hWnd);
    // The back buffer is reallocated only when the client size changes, e.g. after ShowAt with a
    // rectangle of another size.
    if (buffer_.Size() != client.Size()) buffer_ = Surface(client.Size());
    DrawContext dc(buffer_);
    // The editor's rectangle is in the field's window coordinates; the popup shows it at its origin.
    const CRect text = owner_.GetTextRect();
    const ColorRef back = owner_.GetEditBKColor();
    // When the field has no edit background (kNoColor), the popup is filled white instead, so
    // every pixel is replaced.
    dc.FillRectReplace(client, Argb::FromColorRef(back == MEdit::kNoColor ? ColorRef(0xFFFFFF) : back));
    owner_.m_box.SetHideSelection(false);
    // Shifting by minus the text rectangle's top-left moves the box from field coordinates to the
    // popup's origin, e.g. a text rect at (20,8) draws at (0,0). The caret shows only while it is
    // on and in its visible phase.
    owner_.m_box.Draw(dc, caret_on_ && caret_phase_, CPoint() - text.TopLeft());
    ws.Present(m_hWnd, buffer_.Pixels(), buffer_.Stride(), buffer_.Size(), client);
}

LRESULT EditPopup::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_TIMER:
            if (wparam == kCaretTimerId) {
                caret_phase_ = !caret_phase_;
                Repaint();
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const CPoint local(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            // Capture keeps the moves and the release of a drag coming to the popup when the
            // pointer leaves it.
            if (msg == WM_LBUTTONDOWN) SetCapture();
            if (msg == WM_LBUTTONUP) ReleaseCapture();
            // Adding the text rectangle's top-left reverses the shift Paint applied, so the owner
            // gets points in its own window's coordinates.
            owner_.OnEditorMouse(msg, local + owner_.GetTextRect().TopLeft(), (wparam & MK_LBUTTON) != 0);
            return 0;
        }
        default:
            return MWindow::OnWindowMessage(msg, wparam, lparam);
    }
}

}  // namespace quorvi
