/*
 * A popup for key tips. CreateTips makes it hidden. SetAirBladderMsg stores three texts and an
 * anchor, and with a title it moves the window above the anchor and invalidates it. ShowTips shows
 * it without activation. Paint draws the background and the three lines into an off-screen buffer
 * and presents it. The hide timer closes it once it fires.
 */
#include "quorviui/keyboard/ckeyboard_tips.h"

#include "quorviui/core/manager.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/mrender.h"
#include "quorviui/render/text.h"

namespace quorvi {
namespace {

WindowSystem& WS() { return WindowSystem::Instance(); }

struct TipLine {
    // A pointer to member, so one table can name which of the three stored strings each line
    // draws.
    const std::string CKeyboardTips::*text;
    int top;
    int height;
    int font_px;
    Argb colour;
};

}  // namespace

HWND CKeyboardTips::CreateTips(HWND owner, const std::string& font_family) {
    m_family = font_family;
    // Shown only once there is a tip to show, and never activated: the keyboard view keeps focus.
    return Create(owner, GetWindowClassName(), kStyle & ~WS_VISIBLE, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                  CRect(CPoint(), kSize));
}

BOOL CKeyboardTips::LoadBKImage(const std::string& path) {
    // The path is resolved against the skin folder. A failed load leaves no background, and Paint
    // then draws the texts alone.
    m_background = MRender::LoadImageFromFile(Manager::GetSkinFilePath(path));
    return m_background ? 1 : 0;
}

void CKeyboardTips::SetBackMode(enumBackMode mode, int corner_size) {
    m_backMode = mode;
    m_cornerSize = corner_size;
}

void CKeyboardTips::SetAirBladderMsg(const std::string& title, const std::string& text, const std::string& text2,
                                     CPoint anchor) {
    // When nothing changed there is no move and no repaint.
    if (title == m_title && text == m_text && text2 == m_text2 && anchor == m_anchor) return;
    m_title = title;
    m_text = text;
    m_text2 = text2;
    m_anchor = anchor;
    // An empty title still stores the texts and anchor, but the window is neither moved nor
    // repainted.
    if (m_title.empty()) return;
    // The window's bottom centre sits at the anchor: an anchor of (300,400) gives a window from
    // (205,300) to (395,400).
    SetWindowPos(0, anchor.x - kSize.cx / 2, anchor.y - kSize.cy, kSize.cx, kSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(CRect(CPoint(), kSize), 0);
}

void CKeyboardTips::ShowTips(BOOL show) {
    // A request for the current state does nothing, and SW_SHOWNA shows the window without taking
    // activation.
    if (bool(show) == IsShown()) return;
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CKeyboardTips::Paint() {
    // BeginPaint comes first, so even the early return below validates the window.
    WS().BeginPaint(m_hWnd);
    const CRect client = WS().GetClientRect(m_hWnd);
    if (client.IsRectEmpty()) return;
    // The buffer is reallocated only when the client size changes, and it is cleared on every
    // paint.
    if (m_buffer.Size() != client.Size()) m_buffer = Surface(client.Size());
    m_buffer.Clear();
    DrawContext dc(m_buffer);
    if (m_background) {
        const CSize size = m_background->Size();
        // Stretch mode scales the background over the whole client as a frame with m_cornerSize
        // corners. Any other mode draws it at natural size at the top-left.
        if (m_backMode == BACK_MODE_STRETCH)
            MRender::DrawImageFrame(dc, *m_background, client, 0, 0, size.cx, size.cy, m_cornerSize);
        else
            dc.DrawImage(*m_background, 0, CRect(CPoint(), size), CRect(CPoint(), size));
    }
    static constexpr TipLine kLines[] = {
        {&CKeyboardTips::m_title, 8, 20, 14, kTitleColour},
        {&CKeyboardTips::m_text, 35, 20, 14, kTextColour},
        {&CKeyboardTips::m_text2, 63, 26, 18, kTextColour},
    };
    StringFormat format;
    format.h_align = 1;
    format.v_align = 4;
    for (const TipLine& line : kLines) {
        // Each line spans the client width less 10 px on each side, so a 190-wide window gives
        // 170-px boxes at the fixed tops.
        const CRect box(CPoint(10, line.top), CSize(client.Width() - 20, line.height));
        DrawString(dc, this->*line.text, Font{m_family, double(line.font_px), 0}, box, line.colour, format);
    }
    WS().Present(m_hWnd, m_buffer.Pixels(), m_buffer.Stride(), m_buffer.Size(), client);
}

LRESULT CKeyboardTips::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_TIMER:
            // The timer is killed first so it does not fire again. Other timers go on to MWindow.
            if (wparam == kHideTimerId) {
                KillTimer(kHideTimerId);
                ShowTips(0);
                return 0;
            }
            break;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

}  // namespace quorvi
