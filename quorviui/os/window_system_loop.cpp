// The message loop of the window system: posted and sent messages, the order in which the loop
// hands out messages, timers and ticks as deadlines, and paint requests with their coalescing.

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "quorviui/os/window_record.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

void WindowSystem::Enqueue(const MSG& msg) {
    std::lock_guard lock(queue_mutex_);
    queue_.push_back(msg);
}

void WindowSystem::WakeUp() {
    // Before Initialize no loop waits and wake_event_ is not registered.
    if (!initialized_) return;
    // Both wakes are needed because WaitForEvents waits either on the display connection or in
    // SDL's own queue.
    display_wait_.Wake();
    SDL_Event event{};
    event.type = wake_event_;
    SDL_PushEvent(&event);
}

BOOL WindowSystem::PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    // hwnd 0 is accepted as a message for no window; DispatchMessage then drops it.
    if (hwnd != 0 && !IsWindow(hwnd)) return 0;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wparam;
    m.lParam = lparam;
    m.time = NowMs();
    m.pt = cursor_screen_.load();
    Enqueue(m);
    // The UI thread is not sleeping while it posts, and its loop will look at the queue before it
    // waits again.
    if (!IsUiThread()) WakeUp();
    return 1;
}

LRESULT WindowSystem::SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    // On the UI thread the procedure is called directly, with no queueing.
    if (IsUiThread()) {
        // Held while the procedure runs: a window destroyed by its own handler stays readable
        // until the handler returns.
        const WindowRef w = Find(hwnd);
        if (!w || !w->procedure) return 0;
        return w->procedure->WindowProc(hwnd, msg, wparam, lparam);
    }
    // From another thread the message is queued with a promise, and the caller blocks until the UI
    // thread's loop answers it.
    if (!initialized_ || !IsWindow(hwnd)) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->msg.hwnd = hwnd;
    sent->msg.message = msg;
    sent->msg.wParam = wparam;
    sent->msg.lParam = lparam;
    auto answer = sent->result.get_future();
    {
        std::lock_guard lock(queue_mutex_);
        sent_.push_back(sent);
    }
    WakeUp();
    return answer.get();
}

void WindowSystem::ProcessSentMessages() {
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(queue_mutex_);
            if (sent_.empty()) return;
            // Taken under the lock and run outside it, so the handler may post or send in turn.
            sent = sent_.front();
            sent_.pop_front();
        }
        const MSG& m = sent->msg;
        // Runs on the UI thread, so SendMessage calls the procedure directly. A window destroyed
        // meanwhile answers 0, which still releases the waiting thread.
        sent->result.set_value(SendMessage(m.hwnd, m.message, m.wParam, m.lParam));
    }
}

void WindowSystem::PostQuitMessage(int exit_code) {
    quit_code_ = exit_code;
    // Only a flag: WM_QUIT comes once the queue has no ready message, after everything posted
    // before it.
    quit_posted_ = true;
    if (!IsUiThread()) WakeUp();
}

bool WindowSystem::TakeReadyMessage(MSG& msg) {
    {
        std::lock_guard lock(queue_mutex_);
        if (queue_.empty()) return false;
        msg = queue_.front();
        queue_.pop_front();
    }
    // Key state follows the taken message; see ApplyKeyState.
    ApplyKeyState(msg);
    return true;
}

bool WindowSystem::TakePaintMessage(MSG& msg, std::uint64_t now) {
    std::lock_guard lock(windows_mutex_);
    for (const auto& [hwnd, w] : windows_) {
        // Hidden or minimized windows keep their update region but are not painted.
        if (!w->has_update || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        // A window that has never painted (last_paint 0) paints at once. Otherwise, with
        // last_paint 1000 and now 1010, the paint waits until 1015.
        if (w->last_paint != 0 && now < w->last_paint + kMinPaintIntervalMs) continue;
        // The update is not cleared here. A handler that calls neither BeginPaint nor ValidateRect
        // gets WM_PAINT again.
        msg = MSG{};
        msg.hwnd = hwnd;
        msg.message = WM_PAINT;
        msg.time = now;
        return true;
    }
    return false;
}

void WindowSystem::FireTickTimers(std::uint64_t now) {
    for (const auto& due : tick_schedule_.TakeDue(now)) {
        std::function<void(UINT)> callback;
        {
            std::lock_guard lock(queue_mutex_);
            auto it = tick_timers_.find(UINT(due.id));
            // The callback is copied under the lock and called without it, so a callback may add,
            // pause or remove tick timers. A timer removed since it fell due is skipped.
            if (it != tick_timers_.end()) callback = it->second.callback;
        }
        if (callback) callback(UINT(due.id));
    }
}

void WindowSystem::CollectDueTimers(std::uint64_t now) {
    for (const auto& due : window_timers_.TakeDue(now)) {
        // Due timers of windows that are gone are dropped.
        if (!IsWindow(due.hwnd)) continue;
        std::lock_guard lock(queue_mutex_);
        // Like the system's timer messages, at most one waits per timer.
        const bool waiting = std::any_of(timer_messages_.begin(), timer_messages_.end(), [&](const MSG& m) {
            return m.hwnd == due.hwnd && m.wParam == due.id;
        });
        if (waiting) continue;
        MSG m;
        m.hwnd = due.hwnd;
        m.message = WM_TIMER;
        m.wParam = due.id;
        m.time = now;
        timer_messages_.push_back(m);
    }
    std::vector<std::pair<HWND, CPoint>> hovers;
    {
        std::lock_guard lock(windows_mutex_);
        for (const auto& [hwnd, w] : windows_) {
            if (w->hover_due == 0 || now < w->hover_due) continue;
            w->hover_due = 0;
            // A hover fires once; the window must track again for another.
            w->tracking &= ~TME_HOVER;
            // The hover ends even with the pointer outside, but no message is posted then.
            if (w->mouse_inside) hovers.emplace_back(hwnd, w->last_mouse);
        }
    }
    // Posted after windows_mutex_ is released.
    for (const auto& [hwnd, point] : hovers) PostMessage(hwnd, WM_MOUSEHOVER, MouseFlags(), MAKELPARAM(point.x, point.y));
}

std::optional<std::uint64_t> WindowSystem::NextDeadline() {
    std::optional<std::uint64_t> next;
    auto consider = [&next](std::optional<std::uint64_t> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    consider(window_timers_.NextDue());
    consider(tick_schedule_.NextDue());
    std::lock_guard lock(windows_mutex_);
    for (const auto& [hwnd, w] : windows_) {
        if (w->hover_due) consider(w->hover_due);
        if (w->has_update && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE))
            consider(w->last_paint == 0 ? 0 : w->last_paint + kMinPaintIntervalMs);
    }
    return next;
}

bool WindowSystem::WaitForEvents(std::uint64_t until_ms) {
    // -1 means waiting with no time limit, used when until_ms is UINT64_MAX.
    int timeout = -1;
    if (clock_->IsManual()) {
        // Nothing will happen on a manual clock unless an event comes; look again now and then.
        timeout = 100;
    } else if (until_ms != UINT64_MAX) {
        const std::uint64_t now = NowMs();
        // A past deadline gives 0 (no wait); long waits are clamped to INT_MAX milliseconds.
        timeout = until_ms <= now ? 0 : int(std::min<std::uint64_t>(until_ms - now, INT_MAX));
    }
    if (!display_wait_.IsAttached()) {
        std::lock_guard lock(windows_mutex_);
        // The wait on the display connection is attached lazily, to the first window that exists;
        // before any window exists the SDL path is used.
        if (!windows_.empty()) display_wait_.Attach(windows_.begin()->second->os->Native());
    }
    // The loop has just taken every queued event, so only new input or a wake-up can be pending.
    if (display_wait_.IsAttached()) return display_wait_.Wait(timeout);
    SDL_Event event;
    // SDL_WaitEventTimeout removes the event it returns, so it is translated here or it would be
    // lost.
    if (SDL_WaitEventTimeout(&event, timeout) != 1) return false;
    TranslateSdlEvent(event);
    return true;
}

bool WindowSystem::GetMessageUntil(MSG& msg, std::uint64_t until_ms) {
    if (!Initialize()) return false;
    // Right after a wait that ended without an event SDL has just looked at the display
    // connection, so the loop does not look again: an idle window wakes for its ticks only.
    bool just_waited = false;
    for (;;) {
        // Each round runs in this order: sent messages, SDL input, queued messages, quit, tick
        // callbacks, paints, timers. Input and posts go before paints, and paints before timers.
        ProcessSentMessages();
        if (!just_waited) PumpSdlEvents();
        just_waited = false;
        if (TakeReadyMessage(msg)) return true;
        if (quit_posted_.exchange(false)) {
            msg = MSG{};
            msg.message = WM_QUIT;
            msg.wParam = WPARAM(quit_code_.load());
            return true;
        }
        const std::uint64_t now = NowMs();
        FireTickTimers(now);
        // Tick callbacks may have posted messages, so the queue is looked at again before
        // painting.
        if (TakeReadyMessage(msg)) return true;
        if (TakePaintMessage(msg, now)) return true;
        CollectDueTimers(now);
        {
            std::lock_guard lock(queue_mutex_);
            if (!timer_messages_.empty()) {
                msg = timer_messages_.front();
                timer_messages_.pop_front();
                return true;
            }
        }
        // Hover messages posted by CollectDueTimers are picked up here.
        if (TakeReadyMessage(msg)) return true;
        if (now >= until_ms) return false;
        const auto next = NextDeadline();
        if (clock_->IsManual()) {
            // With a manual clock the loop jumps time to the next deadline instead of sleeping.
            // For example, at now 0 with a timer due at 50 and until 200, the clock moves to 50
            // and the round runs again.
            if (next && *next <= until_ms) {
                clock_->AdvanceTo(std::max(now, *next));
                continue;
            }
            if (until_ms != UINT64_MAX) {
                // With no deadline before until_ms, time jumps to until_ms and the call reports
                // that nothing came.
                clock_->AdvanceTo(until_ms);
                return false;
            }
        }
        // A wait that ended without an event makes the next round skip the SDL pump.
        just_waited = !WaitForEvents(next ? std::min(*next, until_ms) : until_ms);
    }
}

BOOL WindowSystem::GetMessage(MSG& msg) {
    // With until_ms at UINT64_MAX this returns only once it has a message.
    while (!GetMessageUntil(msg, UINT64_MAX)) {
    }
    return msg.message == WM_QUIT ? 0 : 1;
}

LRESULT WindowSystem::DispatchMessage(const MSG& msg) {
    // Messages for no window are handed to no procedure.
    if (msg.hwnd == 0) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool WindowSystem::HasPendingWork() {
    ProcessSentMessages();
    PumpSdlEvents();
    const std::uint64_t now = NowMs();
    {
        std::lock_guard lock(queue_mutex_);
        if (!queue_.empty() || !timer_messages_.empty() || quit_posted_) return true;
    }
    const auto next = NextDeadline();
    // A past deadline counts: a due timer, tick or hover, or a paint whose interval has passed.
    return next && *next <= now;
}

// ---- painting ----

BOOL WindowSystem::InvalidateRect(HWND hwnd, const CRect* rect, BOOL) {
    {
        std::lock_guard lock(windows_mutex_);
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return 0;
        Window& w = *it->second;
        // Coordinates are client-relative; the requested rectangle is clipped to the window's
        // size.
        const CRect client(0, 0, w.rect.Width(), w.rect.Height());
        const CRect area = rect ? rect->Intersect(client) : client;
        // A rectangle wholly outside the client area succeeds without marking anything.
        if (area.IsRectEmpty()) return 1;
        w.update = w.has_update ? w.update.Union(area) : area;
        w.has_update = true;
    }
    // Only other threads must wake the loop; the UI thread's loop looks for paints before it
    // sleeps.
    if (!IsUiThread()) WakeUp();
    return 1;
}

BOOL WindowSystem::ValidateRect(HWND hwnd) {
    std::lock_guard lock(windows_mutex_);
    Window* w = FindLocked(hwnd);
    if (!w) return 0;
    w->has_update = false;
    w->update = CRect();
    return 1;
}

CRect WindowSystem::BeginPaint(HWND hwnd) {
    std::lock_guard lock(windows_mutex_);
    Window* w = FindLocked(hwnd);
    if (!w) return CRect();
    const CRect area = w->has_update ? w->update : CRect();
    w->has_update = false;
    w->update = CRect();
    // The paint interval is measured from this call, not from Present.
    w->last_paint = NowMs();
    return area;
}

CRect WindowSystem::GetUpdateRect(HWND hwnd) const {
    std::lock_guard lock(windows_mutex_);
    Window* w = FindLocked(hwnd);
    return w && w->has_update ? w->update : CRect();
}

void WindowSystem::Present(HWND hwnd, const std::uint32_t* pixels, int stride_bytes, CSize size, CRect dirty) {
    const WindowRef w = Find(hwnd);
    if (!w) return;
    w->os->Present(pixels, stride_bytes, size, dirty);
    // Counted only when the window exists.
    ++w->presents;
}

std::uint64_t WindowSystem::GetPresentCount(HWND hwnd) const {
    const WindowRef w = Find(hwnd);
    return w ? w->presents : 0;
}

// ---- timers ----

std::uintptr_t WindowSystem::SetTimer(HWND hwnd, std::uintptr_t id, UINT elapse_ms) {
    if (!IsWindow(hwnd)) return 0;
    // The first expiry is elapse_ms from now. The call returns 1, not the id.
    window_timers_.Set(hwnd, id, elapse_ms, NowMs());
    if (!IsUiThread()) WakeUp();
    return 1;
}

BOOL WindowSystem::KillTimer(HWND hwnd, std::uintptr_t id) {
    const bool found = window_timers_.Kill(hwnd, id);
    std::lock_guard lock(queue_mutex_);
    // A WM_TIMER already waiting is removed too, so none arrives after the kill.
    std::erase_if(timer_messages_, [&](const MSG& m) { return m.hwnd == hwnd && m.wParam == id; });
    return found ? 1 : 0;
}

UINT WindowSystem::AddTickTimer(UINT interval_ms, std::function<void(UINT)> callback) {
    UINT id;
    {
        std::lock_guard lock(queue_mutex_);
        id = next_tick_id_++;
        // After wrapping, 0 is skipped, so no tick timer gets the id 0.
        if (next_tick_id_ == 0) next_tick_id_ = 1;
        tick_timers_[id] = {interval_ms, std::move(callback)};
        // Tick timers use hwnd 0 in the schedule; the id alone tells them apart.
        tick_schedule_.Set(0, id, interval_ms, NowMs());
    }
    if (!IsUiThread()) WakeUp();
    return id;
}

BOOL WindowSystem::RemoveTickTimer(UINT id) {
    std::lock_guard lock(queue_mutex_);
    tick_schedule_.Kill(0, id);
    // Removing an unknown id answers 0 and changes nothing.
    return tick_timers_.erase(id) ? 1 : 0;
}

BOOL WindowSystem::PauseTickTimer(UINT id) {
    std::lock_guard lock(queue_mutex_);
    if (!tick_timers_.count(id)) return 0;
    // Only the schedule entry goes; the callback and interval stay for ResumeTickTimer.
    tick_schedule_.Kill(0, id);
    return 1;
}

BOOL WindowSystem::ResumeTickTimer(UINT id) {
    {
        std::lock_guard lock(queue_mutex_);
        auto it = tick_timers_.find(id);
        if (it == tick_timers_.end()) return 0;
        // A timer that is already running keeps its phase instead of restarting.
        if (tick_schedule_.Contains(0, id)) return 1;
        // The next tick comes one full interval from now.
        tick_schedule_.Set(0, id, it->second.interval_ms, NowMs());
    }
    if (!IsUiThread()) WakeUp();
    return 1;
}

bool WindowSystem::IsTickTimerRunning(UINT id) const {
    std::lock_guard lock(queue_mutex_);
    // Running means both known and scheduled, so a paused timer answers false.
    return tick_timers_.count(id) != 0 && tick_schedule_.Contains(0, id);
}

}  // namespace quorvi
