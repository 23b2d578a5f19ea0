/*
 * Wraps one window-system window behind a handle `m_hWnd` and routes its messages to virtual
 * handlers. WindowProc binds the handle on WM_NCCREATE and clears it on WM_NCDESTROY. Create
 * builds the window hidden, calls OnInitDialog, then shows it. ShowModal runs a nested message
 * loop until the window disappears and returns the wparam of the last WM_CLOSE posted to it. Most
 * other methods forward to WindowSystem, returning 0 when the handle no longer names a window.
 */
#include "quorviui/core/mwindow.h"

#include <algorithm>

#include "quorviui/core/manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

WindowSystem& WS() { return WindowSystem::Instance(); }

}  // namespace

// The handle is cleared before destruction. Messages sent during teardown then fail WindowProc's
// handle check and go to default processing instead of overridden handlers.
MWindow::~MWindow() {
    // A window must not outlive the object its messages go to.
    if (WS().IsWindow(m_hWnd)) {
        const HWND hwnd = m_hWnd;
        m_hWnd = 0;
        WS().DestroyWindow(hwnd);
    }
}

BOOL MWindow::ShowWindow(int cmd) { return WS().IsWindow(m_hWnd) ? WS().ShowWindow(m_hWnd, cmd) : 0; }

LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    return WS().DefWindowProc(m_hWnd, msg, wparam, lparam);
}

BOOL MWindow::PreTranslateMessage(const MSG&) { return 0; }

// Messages that arrive before WM_NCCREATE, or for another handle, get default processing. On
// WM_NCDESTROY, the handler runs first, then the handle is cleared, then OnDestroyMessage receives
// the saved handle. The object may end its own life in OnDestroyMessage, so nothing touches
// members afterwards.
LRESULT MWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) m_hWnd = hwnd;
    if (msg == WM_NCDESTROY) {
        const LRESULT result = OnWindowMessage(msg, wparam, lparam);
        m_hWnd = 0;
        OnDestroyMessage(hwnd);
        return result;
    }
    if (m_hWnd != hwnd) return WS().DefWindowProc(hwnd, msg, wparam, lparam);
    return OnWindowMessage(msg, wparam, lparam);
}

// Defaults to an 800x600 rectangle at the origin.
HWND MWindow::Create(HWND parent) { return Create(parent, CRect(0, 0, 800, 600)); }

HWND MWindow::Create(HWND parent, CRect rect) { return Create(parent, "QuorviClient", kDefaultStyle, 0, rect); }

// Calling this again while the window exists returns the existing handle unchanged.
HWND MWindow::Create(HWND parent, const char* name, DWORD style, DWORD ex_style, CRect rect) {
    if (WS().IsWindow(m_hWnd)) return m_hWnd;
    m_hParent = parent;
    WindowCreateParams params;
    params.title = name ? name : "";
    // WS_VISIBLE is applied once the window is initialised, so its first paint has controls.
    params.style = style & ~WS_VISIBLE;
    params.ex_style = ex_style;
    params.rect = rect;
    params.owner = parent;
    // `this` is handed to the window system so that WindowProc can bind `m_hWnd` during
    // WM_NCCREATE.
    const HWND hwnd = WS().CreateWindowEx(params, this);
    if (!hwnd) return 0;
    OnInitDialog();
    if ((style & WS_VISIBLE) && WS().IsWindow(hwnd)) WS().ShowWindow(hwnd, SW_SHOW);
    // Returns `m_hWnd` rather than the local handle, so this returns 0 if the window was destroyed
    // during OnInitDialog.
    return m_hWnd;
}

// Returns UINT(-1) when there is no window. The owner is disabled for the duration of the loop.
UINT MWindow::ShowModal(int cmd_show) {
    WindowSystem& ws = WS();
    const HWND hwnd = m_hWnd;
    if (!ws.IsWindow(hwnd)) return UINT(-1);
    const HWND owner = ws.IsWindow(m_hParent) ? m_hParent : 0;
    ws.ShowWindow(hwnd, cmd_show);
    if (owner) ws.EnableWindow(owner, 0);
    bool owner_restored = false;
    auto restore_owner = [&]() {
        if (!owner || owner_restored || !ws.IsWindow(owner)) return;
        owner_restored = true;
        ws.EnableWindow(owner, 1);
        ws.SetFocus(owner);
    };
    UINT result = 0;
    bool quit = false;
    int quit_code = 0;
    // The object may delete itself when its window goes, so only locals are used once it has.
    while (ws.IsWindow(hwnd)) {
        MSG msg;
        // A failed GetMessage means a quit request. The loop stops, and the quit is posted again
        // afterwards so the outer loop also ends.
        if (!ws.GetMessage(msg)) {
            quit = true;
            quit_code = int(msg.wParam);
            break;
        }
        // The result is taken from a WM_CLOSE posted to this window. The owner is re-enabled and
        // focused before that close is dispatched.
        if (msg.message == WM_CLOSE && msg.hwnd == hwnd) {
            result = UINT(msg.wParam);
            restore_owner();
        }
        // Once the window has gone, PreTranslateMessage is no longer called on the object; the
        // message is simply dispatched.
        if (!ws.IsWindow(hwnd) || !PreTranslateMessage(msg)) ws.DispatchMessage(msg);
    }
    // The guard makes this a no-op when the owner was already restored when the close was seen.
    restore_owner();
    if (quit) ws.PostQuitMessage(quit_code);
    return result;
}

// Centres on `over`, else on the owner, else on the work area. The result is then pushed inside
// the work area. For example, work (0,1920), reference left 1700 width 400, and window width 600
// give x = 1600, and 1600+600 > 1920 moves x to 1320. Left and top are applied last, so they win
// when the window is larger than the work area.
void MWindow::CenterWindow(MWindow* over) {
    WindowSystem& ws = WS();
    if (!ws.IsWindow(m_hWnd)) return;
    HWND reference = over ? over->m_hWnd : ws.GetOwner(m_hWnd);
    if (!ws.IsWindow(reference) || !ws.IsWindowVisible(reference)) reference = 0;
    const CRect work = ws.GetWorkArea(reference ? reference : m_hWnd);
    const CRect around = reference ? ws.GetWindowRect(reference) : work;
    const CRect mine = ws.GetWindowRect(m_hWnd);
    int x = around.left + (around.Width() - mine.Width()) / 2;
    int y = around.top + (around.Height() - mine.Height()) / 2;
    // Inside the work area: right and bottom edges first, then left and top.
    if (x + mine.Width() > work.right) x = work.right - mine.Width();
    if (y + mine.Height() > work.bottom) y = work.bottom - mine.Height();
    x = std::max(x, work.left);
    y = std::max(y, work.top);
    ws.SetWindowPos(m_hWnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MWindow::BringToTop() {
    WindowSystem& ws = WS();
    if (!ws.IsWindow(m_hWnd)) return;
    ws.SetForegroundWindow(m_hWnd);
    ws.ShowWindow(m_hWnd, ws.IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
}

HWND MWindow::GetParentHwnd() const { return WS().IsWindow(m_hWnd) ? m_hParent : 0; }
DWORD MWindow::GetStyle() const { return WS().GetStyle(m_hWnd); }
DWORD MWindow::GetExStyle() const { return WS().GetExStyle(m_hWnd); }

// Returns 0 when the style would not change. A nonzero `flags` adds a SetWindowPos that keeps
// size, position, z-order and activation, only to apply the new style.
BOOL MWindow::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    if (!WS().IsWindow(m_hWnd)) return 0;
    const DWORD old = GetStyle();
    const DWORD now = (old & ~remove) | add;
    if (now == old) return 0;
    WS().SetStyle(m_hWnd, now);
    if (flags) WS().SetWindowPos(m_hWnd, 0, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

BOOL MWindow::ModifyExStyle(DWORD remove, DWORD add, UINT flags) {
    if (!WS().IsWindow(m_hWnd)) return 0;
    const DWORD old = GetExStyle();
    const DWORD now = (old & ~remove) | add;
    if (now == old) return 0;
    WS().SetExStyle(m_hWnd, now);
    if (flags) WS().SetWindowPos(m_hWnd, 0, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

BOOL MWindow::GetClientRect(CRect& rect) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    rect = WS().GetClientRect(m_hWnd);
    return 1;
}

BOOL MWindow::GetWindowRect(CRect& rect) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    rect = WS().GetWindowRect(m_hWnd);
    return 1;
}

BOOL MWindow::SetWindowText(const std::string& text) { return WS().SetWindowText(m_hWnd, text); }
std::string MWindow::GetWindowText() const { return WS().GetWindowText(m_hWnd); }

// -1 means there is no window, as distinct from 0 for empty text.
int MWindow::GetWindowTextLength() const {
    return WS().IsWindow(m_hWnd) ? int(WS().GetWindowText(m_hWnd).size()) : -1;
}

BOOL MWindow::EnableWindow(BOOL enable) { return WS().EnableWindow(m_hWnd, enable); }
BOOL MWindow::IsWindowEnabled() const { return WS().IsWindowEnabled(m_hWnd); }
BOOL MWindow::IsWindowVisible() const { return WS().IsWindowVisible(m_hWnd); }
BOOL MWindow::IsIconic() const { return WS().IsIconic(m_hWnd); }
BOOL MWindow::IsZoomed() const { return WS().IsZoomed(m_hWnd); }
BOOL MWindow::InvalidateRect(CRect rect, BOOL erase) { return WS().InvalidateRect(m_hWnd, &rect, erase); }
HWND MWindow::SetCapture() { return WS().IsWindow(m_hWnd) ? WS().SetCapture(m_hWnd) : 0; }
BOOL MWindow::ReleaseCapture() { return WS().ReleaseCapture(); }
HWND MWindow::SetFocus() { return WS().SetFocus(m_hWnd); }
std::uintptr_t MWindow::SetTimer(std::uintptr_t id, UINT elapse_ms) { return WS().SetTimer(m_hWnd, id, elapse_ms); }
BOOL MWindow::KillTimer(std::uintptr_t id) { return WS().KillTimer(m_hWnd, id); }

BOOL MWindow::ClientToScreen(CPoint& point) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    point = WS().ClientToScreen(m_hWnd, point);
    return 1;
}

BOOL MWindow::ClientToScreen(CRect& rect) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    rect = CRect(WS().ClientToScreen(m_hWnd, rect.TopLeft()), rect.Size());
    return 1;
}

BOOL MWindow::ScreenToClient(CPoint& point) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    point = WS().ScreenToClient(m_hWnd, point);
    return 1;
}

BOOL MWindow::ScreenToClient(CRect& rect) const {
    if (!WS().IsWindow(m_hWnd)) return 0;
    rect = CRect(WS().ScreenToClient(m_hWnd, rect.TopLeft()), rect.Size());
    return 1;
}

BOOL MWindow::SetWindowPos(HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    return WS().SetWindowPos(m_hWnd, insert_after, x, y, cx, cy, flags);
}

// The whole window is invalidated and erased only when the move succeeded and `repaint` is set.
BOOL MWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    const BOOL moved = WS().SetWindowPos(m_hWnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (moved && repaint) WS().InvalidateRect(m_hWnd, nullptr, 1);
    return moved;
}

BOOL MWindow::MoveWindow(CRect rect, BOOL repaint) { return MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint); }

BOOL MWindow::DestroyWindow() { return WS().DestroyWindow(m_hWnd); }

LRESULT MWindow::SendMessage(UINT msg, WPARAM wparam, LPARAM lparam) { return WS().SendMessage(m_hWnd, msg, wparam, lparam); }

// Posting to a handle that no longer names a window returns 0 without reaching the window system.
BOOL MWindow::PostMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    return WS().IsWindow(m_hWnd) ? WS().PostMessage(m_hWnd, msg, wparam, lparam) : 0;
}

// Only the first frame of the loaded icon resource is used.
BOOL MWindow::SetIcon(UINT resource_id) {
    if (!WS().IsWindow(m_hWnd)) return 0;
    auto icon = MRender::LoadImageFromIDResource(resource_id, "ico", Manager::GetInstance());
    if (!icon) return 0;
    const Surface& frame = icon->Frame(0);
    return WS().SetWindowIcon(m_hWnd, frame.Pixels(), frame.Stride(), frame.Size());
}

}  // namespace quorvi
