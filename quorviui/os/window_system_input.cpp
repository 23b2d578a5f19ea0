// Translation of SDL's events into window messages: the one place where raw input becomes the
// library's message model.

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "quorviui/os/dropped_files.h"
#include "quorviui/os/keymap.h"
#include "quorviui/os/os_window.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_record.h"
#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

// Decodes one UTF-8 sequence; returns the code point and advances `p`, or 0xFFFD for a bad byte.
char32_t NextCodePoint(const unsigned char*& p) {
    // Reads the lead byte; ASCII (below 0x80) is its own code point and costs one byte.
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    // The lead byte gives the count of continuation bytes. A stray continuation byte (0x80 to
    // 0xBF) gets -1 and becomes 0xFFFD after one byte is consumed.
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits. For "é" (C3 A9): extra is 1, cp = 0xC3 & 0x1F =
    // 0x03, then (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A text cut short stops at its terminating zero, which is no continuation byte, so `p` is
        // left on the terminator and the callers' loops end.
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

}  // namespace

void WindowSystem::PumpSdlEvents() {
    // Moves what the OS has delivered into SDL's queue, so that the reads below see it.
    SDL_PumpEvents();
    // Everything waiting is read before any of it is translated: whether a lost focus counts depends on
    // the events that follow it.
    std::vector<SDL_Event> batch;
    SDL_Event events[32];
    // Repeats until a read finds nothing: events that arrive, or are pushed by the handlers run
    // while a batch is translated, are taken by the next round.
    for (;;) {
        batch.clear();
        // SDL_GETEVENT removes up to 32 events per call; a zero or negative (error) result ends
        // the read.
        for (int n; (n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
            batch.insert(batch.end(), events, events + n);
        if (batch.empty()) return;
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (!IsPassingFocusLoss(batch, i)) TranslateSdlEvent(batch[i]);
    }
}

bool WindowSystem::TakesNoFocus(std::uint32_t sdl_id) const {
    // An id that names no window of ours counts as taking focus.
    const WindowRef w = FindBySdlId(sdl_id);
    return w && (w->ex_style & WS_EX_NOACTIVATE);
}

// Without a window manager, SDL gives the input focus to every window it shows, tooltips included; we
// hand it back at once (below). The loss that the window in front sees meanwhile is no loss to the
// user, and acting on it would end the press under way and the hover, so a click would go nowhere.
bool WindowSystem::IsPassingFocusLoss(const std::vector<SDL_Event>& batch, std::size_t index) const {
    const SDL_Event& lost = batch[index];
    if (lost.type != SDL_WINDOWEVENT || lost.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
    // Only the first focus gain after the loss decides. With [LOST(A), GAINED(tooltip)] the loss
    // is dropped, because the tooltip hands focus straight back. With no gain later in the batch,
    // the loss is translated.
    for (std::size_t i = index + 1; i < batch.size(); ++i) {
        const SDL_Event& next = batch[i];
        if (next.type != SDL_WINDOWEVENT || next.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) continue;
        return next.window.windowID == lost.window.windowID || TakesNoFocus(next.window.windowID);
    }
    return false;
}

void WindowSystem::TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event);
            break;
        case SDL_MOUSEMOTION:
            TranslateMouseMotion(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event);
            break;
        case SDL_MOUSEWHEEL: {
            // A captured window takes the wheel wherever the pointer is; otherwise the window
            // under the pointer does.
            WindowRef w = capture_ ? Find(capture_) : FindBySdlId(event.wheel.windowID);
            if (!w || (w->style & WS_DISABLED)) break;
            int steps = event.wheel.y;
            // A flipped wheel reports reversed values, so the sign is turned back.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) break;
            WindowRef source = FindBySdlId(event.wheel.windowID);
            // The position is in screen coordinates, as WM_MOUSEWHEEL carries it. Without a known
            // source window it falls back to the last stored pointer position.
            const CPoint screen = source ? source->rect.TopLeft() + CPoint(event.wheel.mouseX, event.wheel.mouseY)
                                         : cursor_screen_.load();
            MSG m;
            m.hwnd = w->hwnd;
            m.message = WM_MOUSEWHEEL;
            // The high word is the signed delta: one notch toward the user gives -WHEEL_DELTA,
            // stored as its 16-bit two's complement. The low word holds the held buttons.
            m.wParam = MAKEWPARAM(MouseFlags(), UINT(std::uint16_t(std::int16_t(steps * WHEEL_DELTA))));
            m.lParam = MAKELPARAM(screen.x, screen.y);
            m.time = NowMs();
            m.pt = screen;
            Enqueue(m);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event);
            break;
        case SDL_TEXTINPUT: {
            WindowRef w = FindBySdlId(event.text.windowID);
            // Text whose window SDL does not name goes to the window with focus.
            if (!w) w = Find(focus_);
            if (!w || (w->style & WS_DISABLED)) break;
            const auto* p = reinterpret_cast<const unsigned char*>(event.text.text);
            while (*p) PostMessage(w->hwnd, WM_CHAR, WPARAM(NextCodePoint(p)), 1);
            break;
        }
        case SDL_TEXTEDITING: {
            WindowRef w = FindBySdlId(event.edit.windowID);
            if (!w) w = Find(focus_);
            if (!w || (w->style & WS_DISABLED)) break;
            // Opens the composition with the caret position (negative clamped to 0). One
            // WM_IME_COMPOSITION follows per code point; an empty composition text sends only the
            // start.
            PostMessage(w->hwnd, WM_IME_STARTCOMPOSITION, WPARAM(std::max(0, event.edit.start)), 0);
            const auto* p = reinterpret_cast<const unsigned char*>(event.edit.text);
            while (*p) PostMessage(w->hwnd, WM_IME_COMPOSITION, WPARAM(NextCodePoint(p)), 0);
            break;
        }
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPCOMPLETE:
            TranslateDrop(event);
            break;
        case SDL_DROPTEXT:
            // Plain text is not something a window takes as a drop.
            SDL_free(event.drop.file);
            break;
        default:
            break;
    }
}

// A drop arrives as DROPBEGIN, then one DROPFILE per path, then DROPCOMPLETE. The paths gather in
// the window's record until the completion sends them.
void WindowSystem::TranslateDrop(const SDL_Event& event) {
    WindowRef w = FindBySdlId(event.drop.windowID);
    if (!w) w = Find(focus_);
    if (event.type == SDL_DROPFILE) {
        if (w && event.drop.file) w->dropped.emplace_back(event.drop.file);
        // SDL allocates each path and the receiver frees it, so it is freed even when no window
        // takes it.
        SDL_free(event.drop.file);
        return;
    }
    if (!w) return;
    if (event.type == SDL_DROPBEGIN) {
        // A new drag starts from an empty list, so paths from an earlier unfinished drop do not
        // leak into it.
        w->dropped.clear();
        return;
    }
    DroppedFiles drop;
    // The swap also leaves the window's list empty for the next drop.
    drop.paths.swap(w->dropped);
    // A completion with no paths, or for a disabled window, sends nothing.
    if (drop.paths.empty() || (w->style & WS_DISABLED)) return;
    // The pointer belongs to the dragging program during a drag, so no motion told us where it is.
    cursor_screen_.store(PointerOnScreen(cursor_screen_.load()));
    drop.point = cursor_screen_.load();
    // Sent, not posted: the record lives on this stack only while the window handles it.
    SendMessage(w->hwnd, WM_DROPFILES, WPARAM(&drop), 0);
}

void WindowSystem::TranslateWindowEvent(const SDL_Event& event) {
    WindowRef w = FindBySdlId(event.window.windowID);
    // A window being torn down gets no more messages from the system's events.
    if (!w || w->destroying) return;
    const HWND hwnd = w->hwnd;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED: {
            const CPoint at(event.window.data1, event.window.data2);
            // Only a change from the stored place sends WM_MOVE; an event repeating the stored
            // position sends nothing.
            if (at != w->rect.TopLeft()) {
                StoreRect(*w, CRect(at, w->rect.Size()));
                SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
            }
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const CSize size(event.window.data1, event.window.data2);
            if (size != w->rect.Size()) {
                StoreRect(*w, CRect(w->rect.TopLeft(), size));
                SendMessage(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                            MAKELPARAM(size.cx, size.cy));
                // After a size change the whole client area is marked for repainting, with erase.
                InvalidateRect(hwnd, nullptr, 1);
            }
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            InvalidateRect(hwnd, nullptr, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The WS_MINIMIZE bit is used as state, so repeated minimize events send one WM_SIZE.
            if (!(w->style & WS_MINIMIZE)) {
                w->style |= WS_MINIMIZE;
                SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (w->style & WS_MINIMIZE) {
                w->style &= ~WS_MINIMIZE;
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->rect.Width(), w->rect.Height()));
                InvalidateRect(hwnd, nullptr, 1);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (w->ex_style & WS_EX_NOACTIVATE) {
                // A no-activate window hands the input focus back to the focused window, or to its
                // owner when nothing has focus. focus_ is left unchanged, so no focus messages are
                // sent.
                if (const WindowRef back = Find(focus_ ? focus_ : w->owner)) back->os->TakeInputFocus();
                break;
            }
            SendFocusChange(focus_, hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A loss for a window that does not hold focus_ changes nothing.
            if (focus_ == hwnd) SendFocusChange(hwnd, 0);
            break;
        case SDL_WINDOWEVENT_ENTER:
            w->mouse_inside = true;
            mouse_window_ = hwnd;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            w->mouse_inside = false;
            if (mouse_window_ == hwnd) mouse_window_ = 0;
            // While the window holds the capture, leaving it does not end tracking, so a drag that
            // runs outside does not get WM_MOUSELEAVE.
            if ((w->tracking & TME_LEAVE) && capture_ != hwnd) {
                w->tracking = 0;
                w->hover_due = 0;
                PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // The window manager's close request, handled like the system menu's Close.
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
    }
}

CPoint WindowSystem::PointerOnScreen(CPoint fallback) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only the x11 driver is asked for the global pointer; every other driver returns `fallback`
    // unchanged.
    if (!driver || SDL_strcmp(driver, "x11") != 0) return fallback;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return CPoint(x, y);
}

// An event's position is relative to where the window was when the server sent it, which lags behind
// the moves the drag itself asks for; adding it to the window's new place would overshoot. The drag
// follows the pointer as the server sees it instead.
void WindowSystem::MoveByCaption(Window& w, CPoint screen) {
    screen = PointerOnScreen(screen);
    // The window keeps its offset from the pointer. For example, with move_origin (100,100),
    // move_start (150,110) and the pointer now at (170,130), the new top-left is (120,120).
    const CRect target(w.move_origin + (screen - w.move_start), w.rect.Size());
    if (target != w.rect) UpdateWindowRect(w, target, true);
}

void WindowSystem::DeliverMouse(Window& target, UINT msg, CPoint client) {
    // last_mouse is the point a later WM_MOUSEHOVER reports.
    target.last_mouse = client;
    MSG m;
    m.hwnd = target.hwnd;
    m.message = msg;
    m.wParam = MouseFlags();
    m.lParam = MAKELPARAM(client.x, client.y);
    m.time = NowMs();
    m.pt = cursor_screen_.load();
    Enqueue(m);
}

void WindowSystem::TranslateMouseMotion(const SDL_Event& event) {
    WindowRef source = FindBySdlId(event.motion.windowID);
    // The capture takes all motion, wherever the pointer is.
    WindowRef target = capture_ ? Find(capture_) : source;
    if (!target) return;
    // Motion from a window that is not ours is measured from the target's own top-left.
    const CPoint screen = source ? source->rect.TopLeft() + CPoint(event.motion.x, event.motion.y)
                                 : target->rect.TopLeft() + CPoint(event.motion.x, event.motion.y);
    // Stored before the moving check, so caption drags and messages posted later carry the newest
    // position.
    cursor_screen_.store(screen);
    // A caption drag runs even for a disabled window; no WM_MOUSEMOVE is sent while it lasts.
    if (target->moving) {
        MoveByCaption(*target, screen);
        return;
    }
    if (target->style & WS_DISABLED) return;
    const CPoint client = screen - target->rect.TopLeft();
    // When a captured window gets motion from elsewhere, the pointer is not marked as inside it.
    if (source == target) {
        target->mouse_inside = true;
        mouse_window_ = target->hwnd;
    }
    // Every motion pushes the hover deadline back. For example, with hover_ms 400, motion at 1000
    // makes it 1400, and CollectDueTimers fires it only if no motion comes before then.
    if (target->tracking & TME_HOVER) target->hover_due = NowMs() + target->hover_ms;
    DeliverMouse(*target, WM_MOUSEMOVE, client);
}

void WindowSystem::TranslateMouseButton(const SDL_Event& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    UINT bit = 0, down_msg = 0, up_msg = 0, dbl_msg = 0;
    switch (event.button.button) {
        case SDL_BUTTON_LEFT: bit = MK_LBUTTON; down_msg = WM_LBUTTONDOWN; up_msg = WM_LBUTTONUP; dbl_msg = WM_LBUTTONDBLCLK; break;
        case SDL_BUTTON_RIGHT: bit = MK_RBUTTON; down_msg = WM_RBUTTONDOWN; up_msg = WM_RBUTTONUP; dbl_msg = WM_RBUTTONDBLCLK; break;
        case SDL_BUTTON_MIDDLE: bit = MK_MBUTTON; down_msg = WM_MBUTTONDOWN; up_msg = WM_MBUTTONUP; dbl_msg = WM_MBUTTONDOWN; break;
        default: return;
    }
    // The held-button mask changes before delivery, so MouseFlags includes a button in its own
    // down message and leaves it out of its up message.
    if (down) mouse_buttons_ |= bit;
    else mouse_buttons_ &= ~bit;

    WindowRef source = FindBySdlId(event.button.windowID);
    WindowRef target = capture_ ? Find(capture_) : source;
    if (!target) return;
    const CPoint screen = (source ? source->rect.TopLeft() : target->rect.TopLeft()) + CPoint(event.button.x, event.button.y);
    cursor_screen_.store(screen);
    if (target->moving) {
        // Only the left release ends a caption drag. The window takes its final place, the capture
        // is let go, and WM_EXITSIZEMOVE is sent. Other buttons are ignored while moving.
        if (!down && bit == MK_LBUTTON) {
            target->moving = false;
            MoveByCaption(*target, screen);
            ReleaseCapture();
            SendMessage(target->hwnd, WM_EXITSIZEMOVE, 0, 0);
        }
        return;
    }
    if (target->style & WS_DISABLED) return;
    // Every second press of a quick series is a double click, as the system counts them.
    const UINT msg = !down ? up_msg : (event.button.clicks >= 2 && event.button.clicks % 2 == 0) ? dbl_msg : down_msg;
    DeliverMouse(*target, msg, screen - target->rect.TopLeft());
}

void WindowSystem::TranslateKey(const SDL_Event& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const UINT vkey = VirtualKeyFromScancode(event.key.keysym.scancode);
    // Scancodes with no virtual key are dropped.
    if (vkey == 0) return;
    const Uint16 mod = event.key.keysym.mod;
    bool shift = (mod & KMOD_SHIFT) != 0, control = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
    // On a modifier key's own event the state follows the event's direction, so releasing Shift
    // reports Shift as up.
    if (vkey == VK_SHIFT) shift = down;
    if (vkey == VK_CONTROL) control = down;
    if (vkey == VK_MENU) alt = down;

    WindowRef w = FindBySdlId(event.key.windowID);
    if (!w) w = Find(focus_);
    if (!w || (w->style & WS_DISABLED)) return;
    // Alt held, or F10, makes the message a system key message.
    const bool system = alt || vkey == VK_F10;
    MSG m;
    m.hwnd = w->hwnd;
    m.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = vkey;
    // Bits 0 to 15 hold a repeat count of 1. The low byte of the scancode goes in bits 16 to 23,
    // bit 29 is the Alt context, bit 30 the previous key state (set for a repeat or a release),
    // and bit 31 the transition (set on release).
    LPARAM lp = 1 | (LPARAM(event.key.keysym.scancode & 0xFF) << 16);
    if (alt) lp |= LPARAM(1) << 29;
    if (event.key.repeat || !down) lp |= LPARAM(1) << 30;
    if (!down) lp |= LPARAM(1) << 31;
    m.lParam = lp;
    m.time = NowMs();
    m.pt = cursor_screen_.load();
    // The modifiers travel with the message and are applied only when it is taken from the queue.
    m.lPrivate = (shift ? kKeyStateShift : 0) | (control ? kKeyStateControl : 0) | (alt ? kKeyStateAlt : 0);
    Enqueue(m);
}

// Runs as each message leaves the queue, so IsShiftDown and IsKeyDown answer for the message being
// handled, not for input read ahead of it.
void WindowSystem::ApplyKeyState(const MSG& msg) {
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up) return;
    shift_ = (msg.lPrivate & kKeyStateShift) != 0;
    control_ = (msg.lPrivate & kKeyStateControl) != 0;
    alt_ = (msg.lPrivate & kKeyStateAlt) != 0;
    if (down) keys_down_.insert(UINT(msg.wParam));
    else keys_down_.erase(UINT(msg.wParam));
}

}  // namespace quorvi
