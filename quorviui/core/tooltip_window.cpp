/*
 * Shows a small popup with one block of text near a point, kept inside the owner's work area, and
 * paints it itself. Show measures the text, clamps the position, then either creates the popup or
 * moves the existing one, and asks for a repaint. On WM_PAINT, Paint fills the border and
 * background and draws the text into an off-screen surface, which it then presents.
 */
#include "quorviui/core/tooltip_window.h"

#include <algorithm>

#include "quorviui/core/paint_manager.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/text.h"

namespace quorvi {

void TooltipWindow::Show(HWND owner, const std::string& text, CPoint anchor, const std::string& font_family) {
    WindowSystem& ws = WindowSystem::Instance();
    m_text = text;
    m_family = font_family;
    const CSize text_size = MeasureString(text, Font{m_family, double(kFontSize), 0});
    const CSize size(text_size.cx + 2 * kPadding, text_size.cy + 2 * kPadding);
    const CRect work = ws.GetWorkArea(owner);
    CPoint at = anchor;
    // Clamped so the whole box fits: an anchor 10 pixels from the work area's right edge moves
    // left by the box width minus 10, and a box wider than the work area sticks to its left edge.
    at.x = std::max(work.left, std::min(at.x, work.right - size.cx));
    at.y = std::max(work.top, std::min(at.y, work.bottom - size.cy));
    if (!ws.IsWindow(m_hWnd) || GetParentHwnd() != owner) {
        DestroyWindow();
        Create(owner, "Tooltip", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, CRect(at, size));
    } else {
        SetWindowPos(0, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(SW_SHOWNA);
    ws.InvalidateRect(m_hWnd, nullptr, 0);
}

void TooltipWindow::Hide() {
    if (IsShown()) ShowWindow(SW_HIDE);
}

void TooltipWindow::Paint() {
    WindowSystem& ws = WindowSystem::Instance();
    ws.BeginPaint(m_hWnd);
    const CRect client = ws.GetClientRect(m_hWnd);
    // The surface is rebuilt only when the client size changes.
    if (m_buffer.Size() != client.Size()) m_buffer = Surface(client.Size());
    DrawContext dc(m_buffer);
    dc.FillRectReplace(client, Argb::FromColorRef(PaintManager::kDefaultBorderColor));
    dc.FillRectReplace(client.Deflate(1, 1), Argb::FromColorRef(PaintManager::kDefaultBackColor));
    StringFormat format;
    format.v_align = 4;
    DrawString(dc, m_text, Font{m_family, double(kFontSize), 0}, client.Deflate(kPadding, 0), Argb(0xFFFFFFFF), format);
    ws.Present(m_hWnd, m_buffer.Pixels(), m_buffer.Stride(), m_buffer.Size(), client);
}

LRESULT TooltipWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_PAINT) {
        Paint();
        return 0;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

}  // namespace quorvi
