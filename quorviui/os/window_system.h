#pragma once
// The window system of QuorviUI: top-level windows, the message queue and loop, timers, capture,
// focus, cursors and painting requests, built on SDL. It keeps the message model the library is
// written against: window procedures receive numbered messages, PostMessage is safe from any
// thread, SendMessage from another thread waits for the UI thread to answer, timers are deadlines
// the loop sleeps towards, and WM_PAINT is made only when nothing else waits, at most once per
// window and paint interval, so repaint requests coalesce into one composition.
//
// All calls except PostMessage, SendMessage, InvalidateRect, IsWindow, SetTimer, KillTimer, the tick
// timer calls and PostQuitMessage belong on the UI thread (the thread that called Initialize); made
// from another thread they answer as for a window that does not exist.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quorviui/os/clock.h"
#include "quorviui/os/cursors.h"
#include "quorviui/os/display_wait.h"
#include "quorviui/os/messages.h"
#include "quorviui/os/timer_schedule.h"

union SDL_Event;

namespace quorvi {

class OsWindow;

// What receives the messages of a window (MWindow implements it).
class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;
};

struct WindowCreateParams {
    std::string title;
    DWORD style = 0;
    DWORD ex_style = 0;
    CRect rect;      // screen coordinates
    HWND owner = 0;  // owned windows are destroyed with their owner
};

class WindowSystem {
public:
    // Paint requests closer together than this are merged into one paint.
    static constexpr std::uint64_t kMinPaintIntervalMs = 15;
    // The caret's blink phase length.
    static constexpr UINT kCaretBlinkMs = 530;

    static WindowSystem& Instance();
    WindowSystem();
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Starts the video subsystem on the calling thread, which becomes the UI thread. Idempotent.
    bool Initialize();
    bool IsUiThread() const;

    // Time. Tests hand in a ManualClock; null restores the real clock.
    void SetClock(Clock* clock);
    std::uint64_t NowMs() const { return clock_->NowMs(); }
    const Clock& GetClock() const { return *clock_; }

    // Windows.
    HWND CreateWindowEx(const WindowCreateParams& params, WindowProcedure* procedure);
    BOOL DestroyWindow(HWND hwnd);
    BOOL IsWindow(HWND hwnd) const;
    HWND GetOwner(HWND hwnd) const;
    std::vector<HWND> GetWindows() const;
    // The window system's own id of the window (0 when absent); input synthesis addresses it.
    std::uint32_t GetNativeId(HWND hwnd) const;
    LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    DWORD GetStyle(HWND hwnd) const;
    DWORD GetExStyle(HWND hwnd) const;
    void SetStyle(HWND hwnd, DWORD style);
    void SetExStyle(HWND hwnd, DWORD ex_style);
    BOOL SetLayeredAlpha(HWND hwnd, int alpha);
    BOOL ShowWindow(HWND hwnd, int cmd);
    BOOL IsWindowVisible(HWND hwnd) const;
    BOOL IsIconic(HWND hwnd) const;
    BOOL IsZoomed(HWND hwnd) const;
    BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
    BOOL IsWindowEnabled(HWND hwnd) const;
    CRect GetWindowRect(HWND hwnd) const;
    CRect GetClientRect(HWND hwnd) const;
    BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
    BOOL SetWindowText(HWND hwnd, const std::string& text);
    std::string GetWindowText(HWND hwnd) const;
    CPoint ClientToScreen(HWND hwnd, CPoint p) const;
    CPoint ScreenToClient(HWND hwnd, CPoint p) const;
    // The usable part of the display nearest to the window (or the primary display for 0).
    CRect GetWorkArea(HWND hwnd) const;
    BOOL SetForegroundWindow(HWND hwnd);
    // Premultiplied ARGB32 pixels of the window's icon.
    BOOL SetWindowIcon(HWND hwnd, const std::uint32_t* pixels, int stride_bytes, CSize size);
    // Asks the window system to let the window move by its caption (pointer in client coordinates).
    BOOL EnableCaptionTest(HWND hwnd, std::function<bool(CPoint)> test);

    // Messages.
    BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    void PostQuitMessage(int exit_code);
    // Waits for the next message; false when it is WM_QUIT.
    BOOL GetMessage(MSG& msg);
    // Returns the next message that is ready before `until_ms` (on the loop's clock); false when none
    // came. With a manual clock, time is moved on to each timer deadline up to `until_ms`.
    bool GetMessageUntil(MSG& msg, std::uint64_t until_ms);
    LRESULT DispatchMessage(const MSG& msg);
    // Whether anything waits: posted or input messages, sent messages, due timers or a paint.
    bool HasPendingWork();

    // Painting.
    BOOL InvalidateRect(HWND hwnd, const CRect* rect, BOOL erase);
    BOOL ValidateRect(HWND hwnd);
    // Takes the update rectangle (empty when none), as a paint begins.
    CRect BeginPaint(HWND hwnd);
    CRect GetUpdateRect(HWND hwnd) const;
    void Present(HWND hwnd, const std::uint32_t* pixels, int stride_bytes, CSize size, CRect dirty);
    // How many times a window's pixels were shown; tests use it to check that requests coalesce.
    std::uint64_t GetPresentCount(HWND hwnd) const;

    // Timers: WM_TIMER for (hwnd, id) every `elapse_ms`.
    std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapse_ms);
    BOOL KillTimer(HWND hwnd, std::uintptr_t id);
    // Periodic callbacks on the UI thread, not tied to a window (the shared animation tick).
    // Returns the timer's id, never 0.
    UINT AddTickTimer(UINT interval_ms, std::function<void(UINT)> callback);
    BOOL RemoveTickTimer(UINT id);
    // A paused tick timer keeps its id and callback but no longer wakes the loop; resumed, it ticks
    // again one period later. 0 for an id that is not a tick timer.
    BOOL PauseTickTimer(UINT id);
    BOOL ResumeTickTimer(UINT id);
    bool IsTickTimerRunning(UINT id) const;

    // Input state.
    HWND SetCapture(HWND hwnd);
    BOOL ReleaseCapture();
    HWND GetCapture() const { return capture_; }
    HWND SetFocus(HWND hwnd);
    HWND GetFocus() const { return focus_; }
    HWND GetActiveWindow() const { return active_; }
    BOOL TrackMouseEvent(HWND hwnd, DWORD flags, UINT hover_ms);
    bool IsKeyDown(UINT vkey) const;
    bool IsShiftDown() const { return shift_; }
    bool IsControlDown() const { return control_; }
    bool IsAltDown() const { return alt_; }
    // 0x10 Shift, 0x11 Control, 0x12 Alt, OR-ed, from the key messages seen so far.
    UINT GetModifierCode() const;
    CPoint GetCursorPos() const { return cursor_screen_.load(); }
    void SetCursor(CursorKind kind) { cursors_.Show(kind); }
    CursorKind GetCursor() const { return cursors_.Current(); }

private:
    struct Window;
    struct SentMessage;
    // Holding one keeps a record alive while a message sent on the way may destroy its window.
    using WindowRef = std::shared_ptr<Window>;

    // The record of a window; on the UI thread only (elsewhere null).
    WindowRef Find(HWND hwnd) const;
    WindowRef FindBySdlId(std::uint32_t id) const;
    // The record, with windows_mutex_ held by the caller.
    Window* FindLocked(HWND hwnd) const;
    // A window's rectangle changes under the lock: InvalidateRect reads it from any thread.
    void StoreRect(Window& w, CRect rect);
    void ProcessSentMessages();
    void PumpSdlEvents();
    void TranslateSdlEvent(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateMouseButton(const SDL_Event& event);
    void TranslateMouseMotion(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateDrop(const SDL_Event& event);
    void ApplyKeyState(const MSG& msg);
    void Enqueue(const MSG& msg);
    bool TakeReadyMessage(MSG& msg);
    bool TakePaintMessage(MSG& msg, std::uint64_t now);
    std::optional<std::uint64_t> NextDeadline();
    void FireTickTimers(std::uint64_t now);
    void CollectDueTimers(std::uint64_t now);
    // Sleeps until an event comes or the deadline passes; true when an event came.
    bool WaitForEvents(std::uint64_t until_ms);
    void WakeUp();
    bool TakesNoFocus(std::uint32_t sdl_id) const;
    bool IsPassingFocusLoss(const std::vector<SDL_Event>& batch, std::size_t index) const;
    void MoveByCaption(Window& w, CPoint screen);
    // Where the pointer is on the screen as the X server says; `fallback` where no server can say.
    static CPoint PointerOnScreen(CPoint fallback);
    void UpdateWindowRect(Window& w, CRect rect, bool notify);
    void SendFocusChange(HWND from, HWND to);
    UINT MouseFlags() const;
    void DeliverMouse(Window& target, UINT msg, CPoint client);
    void ApplyMinMax(Window& w, int& cx, int& cy);

    std::unique_ptr<Clock> steady_clock_;
    Clock* clock_;
    std::thread::id ui_thread_;
    bool initialized_ = false;
    std::uint32_t wake_event_ = 0;
    DisplayWait display_wait_;

    mutable std::recursive_mutex windows_mutex_;
    std::map<HWND, WindowRef> windows_;
    HWND next_hwnd_ = 1;

    mutable std::mutex queue_mutex_;
    std::deque<MSG> queue_;
    std::deque<MSG> timer_messages_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::atomic<bool> quit_posted_{false};
    std::atomic<int> quit_code_{0};

    TimerSchedule window_timers_;
    struct TickTimer {
        UINT interval_ms;
        std::function<void(UINT)> callback;
    };
    TimerSchedule tick_schedule_;
    // Added, removed, paused and resumed under queue_mutex_, with their schedule entries.
    std::map<UINT, TickTimer> tick_timers_;
    UINT next_tick_id_ = 1;

    HWND capture_ = 0;
    HWND focus_ = 0;
    HWND active_ = 0;
    HWND mouse_window_ = 0;
    // Stamped on messages posted from any thread.
    std::atomic<CPoint> cursor_screen_{CPoint()};
    UINT mouse_buttons_ = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON of the buttons held
    std::set<UINT> keys_down_;
    bool shift_ = false, control_ = false, alt_ = false;
    SystemCursors cursors_;
};

}  // namespace quorvi
