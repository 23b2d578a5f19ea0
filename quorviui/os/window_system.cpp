/*
 * Keeps the table from handles to window records, each wrapping an OsWindow, and carries out
 * window calls in the message style: creation, destruction, showing, sizing, styles, focus,
 * capture and mouse tracking. Records are reached through Find, which answers only on the UI
 * thread, and windows_mutex_ guards the table and the rectangle writes made through StoreRect.
 * Changes are reported to the window's procedure with SendMessage, and several steps check
 * IsWindow again afterwards because a handler may destroy the window. Capture, focus, the active
 * window, buttons and modifiers live in the singleton itself.
 */
#include "quorviui/os/window_system.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <future>

#include "quorviui/os/os_window.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_record.h"

namespace quorvi {

WindowSystem& WindowSystem::Instance() {
    // A function-local static, built on first use: one instance for the process.
    static WindowSystem instance;
    return instance;
}

// clock_ starts as the owned steady clock; SetClock may point it elsewhere.
WindowSystem::WindowSystem() : steady_clock_(std::make_unique<SteadyClock>()), clock_(steady_clock_.get()) {}

// SDL itself is left running: it is shut down with the process, after every window is gone.
WindowSystem::~WindowSystem() = default;

bool WindowSystem::Initialize() {
    // After a success, further calls do nothing and report true; a failed SDL start leaves
    // initialized_ false, so the next call tries again.
    if (initialized_) return true;
    // The program handles termination signals and window closing itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click on an unfocused window reaches it as a click and not only as a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Frames are finished images from the CPU; showing them needs no GL driver (and its threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    wake_event_ = SDL_RegisterEvents(1);
    // The calling thread becomes the UI thread that IsUiThread, and so Find, compares against.
    ui_thread_ = std::this_thread::get_id();
    initialized_ = true;
    return true;
}

// False before Initialize, so no thread counts as the UI thread yet.
bool WindowSystem::IsUiThread() const { return initialized_ && std::this_thread::get_id() == ui_thread_; }

// Null brings back the built-in steady clock.
void WindowSystem::SetClock(Clock* clock) { clock_ = clock ? clock : steady_clock_.get(); }

WindowSystem::WindowRef WindowSystem::Find(HWND hwnd) const {
    // Records change and go on the UI thread only, so none is handed to another thread: the calls
    // other threads may make look their window up under the lock and let nothing out of it.
    if (!IsUiThread()) return nullptr;
    std::lock_guard lock(windows_mutex_);
    auto it = windows_.find(hwnd);
    // The returned reference shares ownership of the record, so it stays readable even after
    // DestroyWindow erases it from the table.
    return it == windows_.end() ? nullptr : it->second;
}

WindowSystem::WindowRef WindowSystem::FindBySdlId(std::uint32_t id) const {
    if (!IsUiThread()) return nullptr;
    std::lock_guard lock(windows_mutex_);
    // A linear search over every record; a record without an OsWindow is skipped.
    for (const auto& [hwnd, w] : windows_)
        if (w->os && w->os->SdlId() == id) return w;
    return nullptr;
}

// Unlike Find, takes no lock and makes no thread check, and hands out a raw pointer that the table
// still owns.
WindowSystem::Window* WindowSystem::FindLocked(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

void WindowSystem::StoreRect(Window& w, CRect rect) {
    // The rectangle is written under the lock because InvalidateRect on another thread reads it.
    std::lock_guard lock(windows_mutex_);
    w.rect = rect;
}

HWND WindowSystem::CreateWindowEx(const WindowCreateParams& params, WindowProcedure* procedure) {
    // Creation starts SDL on first use and is refused off the UI thread.
    if (!Initialize() || !IsUiThread()) return 0;
    OsWindow::Options options;
    options.title = params.title;
    options.rect = params.rect;
    options.tool_window = (params.ex_style & WS_EX_TOOLWINDOW) != 0;
    // WS_EX_NOACTIVATE windows are created as tooltips, which are never focused.
    options.tooltip = (params.ex_style & WS_EX_NOACTIVATE) != 0;
    auto os = OsWindow::Create(options);
    if (!os) return 0;
    auto window = std::make_shared<Window>();
    window->procedure = procedure;
    window->os = std::move(os);
    // An owner that is not a live window is dropped, so the window is treated as unowned.
    window->owner = IsWindow(params.owner) ? params.owner : 0;
    // The visible, minimised and maximised bits are cleared; ShowWindow sets WS_VISIBLE later, so
    // the window starts hidden and restored whatever the caller passed.
    window->style = params.style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->ex_style = params.ex_style;
    window->title = params.title;
    // Width and height are at least 1: a 0 by 0 or inverted rectangle becomes 1 by 1 at the same
    // top-left.
    window->rect = CRect(params.rect.TopLeft(), CSize(std::max(1, params.rect.Width()), std::max(1, params.rect.Height())));
    HWND hwnd;
    {
        std::lock_guard lock(windows_mutex_);
        // Handles come from a counter, so a destroyed handle is not handed out again.
        hwnd = next_hwnd_++;
        window->hwnd = hwnd;
        windows_[hwnd] = std::move(window);
    }
    // The procedure gets a pointer to a copy, so changes it makes to the parameters stay local to
    // creation.
    WindowCreateParams copy = params;
    // WM_NCCREATE returning 0 or WM_CREATE returning -1 vetoes creation: the half-made window is
    // destroyed and 0 returned.
    if (SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&copy)) == 0 || SendMessage(hwnd, WM_CREATE, 0, LPARAM(&copy)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window while handling WM_CREATE.
    if (!IsWindow(hwnd)) return 0;
    const CRect r = GetClientRect(hwnd);
    // Size and move notifications go out before the window is shown, so the procedure can lay out
    // first.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(params.rect.left, params.rect.top));
    // WS_VISIBLE from the parameters takes effect only here, through ShowWindow.
    if (params.style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL WindowSystem::DestroyWindow(HWND hwnd) {
    const WindowRef w = Find(hwnd);
    if (!w || !IsUiThread()) return 0;
    // A destroy already under way, re-entered from a handler or from an owner's destroy, reports
    // success and is not repeated.
    if (w->destroying) return 1;
    w->destroying = true;
    // Owned windows go first, as they cannot outlive their owner.
    for (HWND other : GetWindows())
        if (GetOwner(other) == hwnd) DestroyWindow(other);
    // A visible window is hidden directly, without the WM_SHOWWINDOW that SW_HIDE sends.
    if (w->style & WS_VISIBLE) {
        w->os->Hide();
        w->style &= ~WS_VISIBLE;
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Timers, capture, focus, the active window and the pointer window are cleared so no later
    // tick or input names the dead handle.
    window_timers_.KillAll(hwnd);
    if (capture_ == hwnd) ReleaseCapture();
    if (focus_ == hwnd) focus_ = 0;
    if (active_ == hwnd) active_ = 0;
    if (mouse_window_ == hwnd) mouse_window_ = 0;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The record leaves the table under the lock; the last references, doomed and w, go at return,
    // outside windows_mutex_.
    WindowRef doomed;
    {
        std::lock_guard lock(windows_mutex_);
        auto it = windows_.find(hwnd);
        doomed = std::move(it->second);
        windows_.erase(it);
    }
    {
        std::lock_guard lock(queue_mutex_);
        // Queued and pending timer messages for the handle are dropped so none arrives after
        // WM_NCDESTROY.
        std::erase_if(queue_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
        std::erase_if(timer_messages_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    }
    // Wakes loops waiting for this window to go (a modal loop checks it after every message).
    PostMessage(0, WM_NULL, 0, 0);
    return 1;
}

BOOL WindowSystem::IsWindow(HWND hwnd) const {
    std::lock_guard lock(windows_mutex_);
    // Takes the lock and makes no thread check, so any thread may ask; handle 0 is never a window.
    return hwnd != 0 && windows_.count(hwnd) != 0 ? 1 : 0;
}

HWND WindowSystem::GetOwner(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->owner : 0;
}

std::vector<HWND> WindowSystem::GetWindows() const {
    std::lock_guard lock(windows_mutex_);
    std::vector<HWND> result;
    for (const auto& [hwnd, w] : windows_) result.push_back(hwnd);
    return result;
}

std::uint32_t WindowSystem::GetNativeId(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    // Zero when the handle is unknown or the caller is not the UI thread.
    return w ? w->os->SdlId() : 0;
}

// Default handling: WM_CLOSE destroys, WM_NCCREATE allows creation, hit tests report the client
// area, WM_PAINT calls BeginPaint, a caption press starts a move, and Alt+F4 becomes SC_CLOSE and
// then WM_CLOSE; every other message returns 0.
LRESULT WindowSystem::DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_NCCREATE:
            return 1;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_PAINT:
            BeginPaint(hwnd);
            return 0;
        case WM_NCLBUTTONDOWN:
            // The press may come out of the queue after its release was read: a quick click must not
            // leave a drag behind that the next pointer move would carry out.
            if (wparam == HTCAPTION && (mouse_buttons_ & MK_LBUTTON)) {
                w->moving = true;
                // The press comes in client coordinates; the move keeps the screen point and the
                // window origin, and capture sends the following pointer moves to this window.
                w->move_start = PointerOnScreen(CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)));
                w->move_origin = w->rect.TopLeft();
                SetCapture(hwnd);
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Bit 29 of lparam is the Alt-down context flag, so F4 without Alt does nothing.
            if (wparam == VK_F4 && (lparam & (LPARAM(1) << 29))) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing.
            if ((wparam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        default:
            return 0;
    }
}

DWORD WindowSystem::GetStyle(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->style : 0;
}

DWORD WindowSystem::GetExStyle(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->ex_style : 0;
}

void WindowSystem::SetStyle(HWND hwnd, DWORD style) {
    const WindowRef w = Find(hwnd);
    if (!w) return;
    // Visibility, state and enablement follow the window itself, not the stored bits.
    constexpr DWORD kState = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED;
    // When the window is visible and the new style lacks WS_VISIBLE, the stored WS_VISIBLE bit
    // stays set.
    w->style = (style & ~kState) | (w->style & kState);
}

void WindowSystem::SetExStyle(HWND hwnd, DWORD ex_style) {
    if (const WindowRef w = Find(hwnd)) w->ex_style = ex_style;
}

BOOL WindowSystem::SetLayeredAlpha(HWND hwnd, int alpha) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    // alpha is clamped to 0..255 and scaled, so 128 gives about 0.502 and 300 gives 1.
    w->os->SetOpacity(float(std::clamp(alpha, 0, 255)) / 255.0f);
    return 1;
}

BOOL WindowSystem::ShowWindow(HWND hwnd, int cmd) {
    const WindowRef w = Find(hwnd);
    if (!w || !IsUiThread()) return 0;
    // The result is the visibility before the call, not whether this call changed anything.
    const BOOL was_visible = (w->style & WS_VISIBLE) ? 1 : 0;
    const bool no_activate = (w->ex_style & WS_EX_NOACTIVATE) != 0;
    // Only a hidden window is shown; focus follows when activation is wanted and allowed, after
    // IsWindow again since a WM_SHOWWINDOW handler may destroy the window.
    auto show = [&](bool activate) {
        if (!(w->style & WS_VISIBLE)) {
            w->style |= WS_VISIBLE;
            w->os->Show(activate && !no_activate);
            SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
            InvalidateRect(hwnd, nullptr, 1);
        }
        // Focus is set even when the window was already visible, so SW_SHOW on a visible window
        // still activates it.
        if (activate && !no_activate && IsWindow(hwnd)) SetFocus(hwnd);
    };
    switch (cmd) {
        case SW_HIDE:
            if (w->style & WS_VISIBLE) {
                w->style &= ~WS_VISIBLE;
                w->os->Hide();
                if (capture_ == hwnd) ReleaseCapture();
                SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // Minimising first shows a hidden window without activation, then sets the minimised
            // state just once.
            show(false);
            if (!(w->style & WS_MINIMIZE)) {
                w->style |= WS_MINIMIZE;
                w->os->Minimize();
                SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case SW_MAXIMIZE:
            if (!(w->style & WS_MAXIMIZE)) {
                // The normal rectangle is saved for SW_RESTORE; maximising an already maximised
                // window keeps the one saved first.
                w->restore_rect = w->rect;
                w->style |= WS_MAXIMIZE;
                // The maximised size is the work area of the window's display.
                UpdateWindowRect(*w, w->os->WorkArea(), true);
            }
            show(true);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            // Minimise is undone first: a window that is both minimised and maximised comes back
            // maximised and needs a second restore to leave that state.
            if (w->style & WS_MINIMIZE) {
                w->style &= ~WS_MINIMIZE;
                w->os->Restore();
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->rect.Width(), w->rect.Height()));
                InvalidateRect(hwnd, nullptr, 1);
            } else if (w->style & WS_MAXIMIZE) {
                w->style &= ~WS_MAXIMIZE;
                UpdateWindowRect(*w, w->restore_rect, true);
            }
            show(true);
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            show(false);
            break;
        // Any other command, such as SW_SHOW, shows and activates.
        default:
            show(true);
            break;
    }
    return was_visible;
}

BOOL WindowSystem::IsWindowVisible(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w && (w->style & WS_VISIBLE) ? 1 : 0;
}

BOOL WindowSystem::IsIconic(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? 1 : 0;
}

BOOL WindowSystem::IsZoomed(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? 1 : 0;
}

BOOL WindowSystem::EnableWindow(HWND hwnd, BOOL enable) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    const BOOL was_disabled = (w->style & WS_DISABLED) ? 1 : 0;
    // When nothing changes, no WM_ENABLE is sent and the old disabled state is returned.
    if (bool(was_disabled) == bool(!enable)) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A window being disabled loses mouse capture.
        if (capture_ == hwnd) ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return was_disabled;
}

BOOL WindowSystem::IsWindowEnabled(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w && !(w->style & WS_DISABLED) ? 1 : 0;
}

CRect WindowSystem::GetWindowRect(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->rect : CRect();
}

CRect WindowSystem::GetClientRect(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    // The client area is the whole window rectangle moved to the origin; no frame is taken off.
    return w ? CRect(0, 0, w->rect.Width(), w->rect.Height()) : CRect();
}

// Starts from limits of 1..16384 and the work area, lets the procedure adjust them through
// WM_GETMINMAXINFO, then clamps only by the track sizes, with limits under 1 read as 1; a request
// of 20000 gives 16384, and with a minimum of 300 a request of 100 gives 300.
void WindowSystem::ApplyMinMax(Window& w, int& cx, int& cy) {
    MINMAXINFO info;
    info.ptMinTrackSize = CPoint(1, 1);
    info.ptMaxTrackSize = CPoint(16384, 16384);
    const CRect work = w.os->WorkArea();
    info.ptMaxSize = CPoint(work.Width(), work.Height());
    info.ptMaxPosition = work.TopLeft();
    SendMessage(w.hwnd, WM_GETMINMAXINFO, 0, LPARAM(&info));
    cx = std::clamp(cx, std::max(1, info.ptMinTrackSize.x), std::max(1, info.ptMaxTrackSize.x));
    cy = std::clamp(cy, std::max(1, info.ptMinTrackSize.y), std::max(1, info.ptMaxTrackSize.y));
}

void WindowSystem::UpdateWindowRect(Window& w, CRect rect, bool notify) {
    const CRect old = w.rect;
    // The OS window is resized or moved only for what changed.
    if (rect.Size() != old.Size()) w.os->SetSize(rect.Size());
    if (rect.TopLeft() != old.TopLeft()) w.os->SetPosition(rect.TopLeft());
    // The rectangle is stored before any notification, so handlers already read the new one.
    StoreRect(w, rect);
    if (!notify) return;
    const HWND hwnd = w.hwnd;
    if (rect.TopLeft() != old.TopLeft()) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    // IsWindow again, since a WM_MOVE handler may have destroyed the window.
    if (rect.Size() != old.Size() && IsWindow(hwnd)) {
        // The size type follows the maximised bit, which ShowWindow sets before calling here.
        const UINT type = IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(rect.Width(), rect.Height()));
        InvalidateRect(hwnd, nullptr, 1);
    }
}

// The insert-after handle is ignored; the only z-order change is raising.
BOOL WindowSystem::SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    const WindowRef w = Find(hwnd);
    if (!w || !IsUiThread()) return 0;
    WINDOWPOS pos{hwnd, 0, x, y, cx, cy, flags};
    // Handlers may edit pos, and the edited position, size and flags are the ones applied.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    if (!IsWindow(hwnd)) return 0;
    CRect target = w->rect;
    // SWP_NOMOVE keeps the old origin and SWP_NOSIZE the old size; with both, UpdateWindowRect
    // sees no change and sends nothing.
    if (!(pos.flags & SWP_NOMOVE)) target = CRect(CPoint(pos.x, pos.y), target.Size());
    if (!(pos.flags & SWP_NOSIZE)) {
        int width = pos.cx, height = pos.cy;
        // Only a size change passes through the min and max limits.
        ApplyMinMax(*w, width, height);
        target = CRect(target.TopLeft(), CSize(width, height));
    }
    UpdateWindowRect(*w, target, true);
    if (!IsWindow(hwnd)) return 0;
    if (pos.flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (pos.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (pos.flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    // The window is raised only when visible and neither SWP_NOZORDER nor SWP_NOACTIVATE was
    // given.
    if (!(pos.flags & (SWP_NOZORDER | SWP_NOACTIVATE)) && (w->style & WS_VISIBLE)) w->os->Raise();
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    return 1;
}

BOOL WindowSystem::SetWindowText(HWND hwnd, const std::string& text) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    w->title = text;
    w->os->SetTitle(text);
    return 1;
}

std::string WindowSystem::GetWindowText(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->title : std::string();
}

CPoint WindowSystem::ClientToScreen(HWND hwnd, CPoint p) const {
    const WindowRef w = Find(hwnd);
    // For an unknown handle or a call off the UI thread the point comes back unchanged.
    return w ? p + w->rect.TopLeft() : p;
}

CPoint WindowSystem::ScreenToClient(HWND hwnd, CPoint p) const {
    const WindowRef w = Find(hwnd);
    return w ? p - w->rect.TopLeft() : p;
}

CRect WindowSystem::GetWorkArea(HWND hwnd) const {
    // Before Initialize there is no display to ask, so the rectangle is empty.
    if (!initialized_) return CRect();
    const WindowRef w = Find(hwnd);
    // Without a window, the primary display's work area is used.
    return w ? w->os->WorkArea() : OsWindow::PrimaryWorkArea();
}

BOOL WindowSystem::SetForegroundWindow(HWND hwnd) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    w->os->Raise();
    SetFocus(hwnd);
    return 1;
}

BOOL WindowSystem::SetWindowIcon(HWND hwnd, const std::uint32_t* pixels, int stride_bytes, CSize size) {
    const WindowRef w = Find(hwnd);
    return w && w->os->SetIcon(pixels, stride_bytes, size) ? 1 : 0;
}

BOOL WindowSystem::EnableCaptionTest(HWND hwnd, std::function<bool(CPoint)> test) {
    const WindowRef w = Find(hwnd);
    if (!w || !OsWindow::SupportsCaptionTest()) return 0;
    return w->os->SetCaptionTest(std::move(test)) ? 1 : 0;
}

// ---- input state ----

HWND WindowSystem::SetCapture(HWND hwnd) {
    const HWND previous = capture_;
    // Capturing a handle that is not a window leaves capture as it was and returns its current
    // holder.
    if (!IsWindow(hwnd)) return previous;
    capture_ = hwnd;
    // SDL keeps reporting the mouse outside the window while captured.
    SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

BOOL WindowSystem::ReleaseCapture() {
    // With nothing captured this succeeds without calling SDL.
    if (capture_ == 0) return 1;
    capture_ = 0;
    SDL_CaptureMouse(SDL_FALSE);
    return 1;
}

// focus_ changes first, then the old window gets WM_KILLFOCUS, the activation moves with
// WM_NCACTIVATE and WM_ACTIVATE, and the new window gets WM_SETFOCUS; each send is skipped for a
// window an earlier handler destroyed.
void WindowSystem::SendFocusChange(HWND from, HWND to) {
    if (from == to) return;
    focus_ = to;
    if (from && IsWindow(from)) SendMessage(from, WM_KILLFOCUS, to, 0);
    if (active_ != to) {
        const HWND old_active = active_;
        active_ = to;
        if (old_active && IsWindow(old_active)) SendMessage(old_active, WM_NCACTIVATE, 0, 0);
        if (to && IsWindow(to)) {
            SendMessage(to, WM_NCACTIVATE, 1, 0);
            SendMessage(to, WM_ACTIVATE, 1, 0);
        }
    }
    if (to && IsWindow(to)) SendMessage(to, WM_SETFOCUS, from, 0);
}

HWND WindowSystem::SetFocus(HWND hwnd) {
    const HWND previous = focus_;
    const WindowRef w = Find(hwnd);
    // An unknown or disabled window cannot take focus: the result is 0, not the previous focus.
    if (!w || (w->style & WS_DISABLED)) return 0;
    // Focusing the focused window raises nothing and sends nothing.
    if (hwnd == focus_) return previous;
    w->os->Raise();
    SendFocusChange(previous, hwnd);
    return previous;
}

BOOL WindowSystem::TrackMouseEvent(HWND hwnd, DWORD flags, UINT hover_ms) {
    const WindowRef w = Find(hwnd);
    if (!w) return 0;
    if (flags & TME_CANCEL) {
        // TME_CANCEL clears the given kinds, and the hover deadline goes when hover tracking ends.
        w->tracking &= ~flags;
        if (!(w->tracking & TME_HOVER)) w->hover_due = 0;
        return 1;
    }
    w->tracking |= flags & (TME_HOVER | TME_LEAVE);
    if (flags & TME_HOVER) {
        // A hover time of 0 means the default.
        w->hover_ms = hover_ms ? hover_ms : HOVER_DEFAULT_MS;
        w->hover_due = NowMs() + w->hover_ms;
    }
    // A leave request for a window the pointer is not in is answered at once.
    if ((flags & TME_LEAVE) && !w->mouse_inside) {
        w->tracking &= ~TME_LEAVE;
        PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
    }
    return 1;
}

// A key counts as down while its virtual key is in keys_down_.
bool WindowSystem::IsKeyDown(UINT vkey) const { return keys_down_.count(vkey) != 0; }

UINT WindowSystem::GetModifierCode() const { return ModifierCode(shift_, control_, alt_); }

UINT WindowSystem::MouseFlags() const {
    // Mouse buttons plus Shift and Control; Alt adds no flag here.
    return mouse_buttons_ | (shift_ ? MK_SHIFT : 0u) | (control_ ? MK_CONTROL : 0u);
}

}  // namespace quorvi
