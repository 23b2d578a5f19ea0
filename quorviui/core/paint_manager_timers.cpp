// The window's timers: per-control timers with their id rules, the shared animation tick, the
// caret blink and the overlay message's hold, fade and progress steps.

#include <algorithm>

#include "quorviui/core/mcontrol.h"
#include "quorviui/core/mcontrol_font.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/draw_context.h"

namespace quorvi {

void PaintManager::StartWindowTimer(UINT id, UINT elapse_ms) { WindowSystem::Instance().SetTimer(m_hWnd, id, elapse_ms); }

void PaintManager::StopWindowTimer(UINT id) { WindowSystem::Instance().KillTimer(m_hWnd, id); }

// The caller must hold m_timersLock. The counter advances before each check, so the search starts
// one past the last id handed out. After kControlTimerIdRange tries, every id has been checked,
// and UINT(-1) reports that none is free.
UINT PaintManager::NextControlTimerId() {
    // Ids wrap within 0 .. 239. An id the manager uses itself, or one a timer still holds, is
    // passed over: two timers on one id would each fire the other's control.
    auto taken = [this](UINT id) {
        if (id == kOverlayHoldTimerId || id == kOverlayFadeTimerId || id == kOverlayProgressTimerId) return true;
        return std::any_of(m_timers.begin(), m_timers.end(), [id](const ControlTimer& t) { return t.id == id; });
    };
    for (UINT tries = 0; tries < kControlTimerIdRange; ++tries) {
        m_uLastTimerId = (m_uLastTimerId + 1) % kControlTimerIdRange;
        if (!taken(m_uLastTimerId)) return m_uLastTimerId;
    }
    return UINT(-1);
}

// Timers are keyed by control and key. A live timer on that pair returns 0 and keeps its old
// interval. A killed one restarts on its old id with the new interval, so GetControlTimerId keeps
// giving that id.
BOOL PaintManager::SetTimer(MControl* control, UINT key, UINT elapse_ms) {
    std::lock_guard lock(m_timersLock);
    for (auto& t : m_timers) {
        if (t.control != control || t.key != key) continue;
        if (!t.killed) return 0;
        if (!WindowSystem::Instance().SetTimer(m_hWnd, t.id, elapse_ms)) return 0;
        t.killed = false;
        return 1;
    }
    const UINT id = NextControlTimerId();
    if (id == UINT(-1) || !WindowSystem::Instance().SetTimer(m_hWnd, id, elapse_ms)) return 0;
    m_timers.push_back({key, id, false, control});
    return 1;
}

// The entry stays, marked killed, so its id stays reserved and a later SetTimer on the same pair
// reuses it. Returns 0 when no live timer matches.
BOOL PaintManager::KillTimer(MControl* control, UINT key) {
    std::lock_guard lock(m_timersLock);
    for (auto& t : m_timers) {
        if (t.control == control && t.key == key && !t.killed) {
            StopWindowTimer(t.id);
            t.killed = true;
            return 1;
        }
    }
    return 0;
}

// Drops every entry of the control, which frees their ids. Returns 1 when any entry existed, even
// if all of them were already killed.
BOOL PaintManager::KillTimer(MControl* control) {
    std::lock_guard lock(m_timersLock);
    BOOL found = 0;
    for (const auto& t : m_timers) {
        if (t.control != control) continue;
        if (!t.killed) StopWindowTimer(t.id);
        found = 1;
    }
    std::erase_if(m_timers, [control](const ControlTimer& t) { return t.control == control; });
    return found;
}

// Only control timers are affected; the caret and overlay timers run on the manager's own ids and
// keep running.
void PaintManager::ClearTimers() {
    std::lock_guard lock(m_timersLock);
    for (const auto& t : m_timers)
        if (!t.killed) StopWindowTimer(t.id);
    m_timers.clear();
}

// A killed entry still answers with its id; 0 comes back when the pair has no entry.
UINT PaintManager::GetControlTimerId(MControl* control, UINT key) {
    std::lock_guard lock(m_timersLock);
    for (const auto& t : m_timers)
        if (t.control == control && t.key == key) return t.id;
    return 0;
}

// A control that is already listed is ignored. The tick is woken only if the control asks for
// steps now, and only after m_animLock is released.
void PaintManager::AddMTimer(MControl* control) {
    if (!control) return;
    {
        std::lock_guard lock(m_animLock);
        if (std::find(m_animControls.begin(), m_animControls.end(), control) != m_animControls.end()) return;
        m_animControls.push_back(control);
    }
    if (control->IsRunTimer()) WakeTicks();
}

void PaintManager::DeleteQTimer(MControl* control) {
    std::lock_guard lock(m_animLock);
    std::erase(m_animControls, control);
}

UINT PaintManager::SetMTimer(UINT interval_ms) {
    // One tick per window: a second one would keep waking the loop with nothing to step.
    KillMTimer();
    const UINT id = MTickTimer::SetTimer(interval_ms, std::string(), 0);
    std::lock_guard lock(m_tickLock);
    m_uMTimerId = id;
    m_bTickPaused = false;
    return id;
}

// The given timer is killed whatever it is; the manager's state is cleared only when it was the
// current tick.
void PaintManager::KillMTimer(UINT id) {
    MTickTimer::KillTimer(id);
    std::lock_guard lock(m_tickLock);
    if (id != m_uMTimerId) return;
    m_uMTimerId = 0;
    m_bTickPaused = false;
}

void PaintManager::KillMTimer() {
    if (m_uMTimerId) KillMTimer(m_uMTimerId);
}

// A hidden control, or one under a hidden parent, neither gets steps nor keeps the tick awake.
bool PaintManager::IsStepped(const MControl* control) {
    return control->IsRunTimer() && control->IsVisible() && control->IsParentVisible();
}

void PaintManager::OnMTimer(UINT id) {
    // Ticks from any other id, such as a tick killed by SetMTimer, are dropped.
    if (id == 0 || id != m_uMTimerId) return;
    {
        std::lock_guard lock(m_animLock);
        // A step may remove controls from the list (or delete them), so each is looked up again.
        const std::vector<MControl*> snapshot = m_animControls;
        for (MControl* c : snapshot) {
            if (std::find(m_animControls.begin(), m_animControls.end(), c) == m_animControls.end()) continue;
            if (IsStepped(c)) c->OnTimer();
        }
    }
    PauseTickWhenIdle();
}

bool PaintManager::AnyControlWantsTicks() {
    std::lock_guard lock(m_animLock);
    return std::any_of(m_animControls.begin(), m_animControls.end(), IsStepped);
}

void PaintManager::PauseTickWhenIdle() {
    // Looked at before the lock: only this thread changes what the controls want, while a request
    // from another thread is counted before it wakes the tick under the lock.
    const bool wanted = AnyControlWantsTicks();
    std::lock_guard lock(m_tickLock);
    // The tick pauses only when no control wants steps, no TickRequest is held, a tick exists, and
    // it is not already paused. A failed pause leaves it marked running, so the next tick tries
    // again.
    if (wanted || m_tickHolds->load() > 0 || m_bTickPaused || m_uMTimerId == 0) return;
    m_bTickPaused = MTickTimer::PauseTimer(m_uMTimerId) != 0;
}

void PaintManager::WakeTicks() {
    std::lock_guard lock(m_tickLock);
    if (!m_bTickPaused) return;
    m_bTickPaused = false;
    MTickTimer::ResumeTimer(m_uMTimerId);
}

// The paused flag is read under m_tickLock, which is released before AnyControlWantsTicks takes
// m_animLock, so the two locks are never held together.
void PaintManager::WakeTicksForShownControls() {
    {
        std::lock_guard lock(m_tickLock);
        if (!m_bTickPaused) return;
    }
    if (AnyControlWantsTicks()) WakeTicks();
}

// The hold is counted before the wake, the order PauseTickWhenIdle relies on.
TickRequest PaintManager::RequestTicks() {
    TickRequest request(m_tickHolds);
    WakeTicks();
    return request;
}

bool PaintManager::IsTicking() const {
    std::lock_guard lock(m_tickLock);
    return m_uMTimerId != 0 && IsTimerTicking(m_uMTimerId);
}

void PaintManager::InvalidateMessage() {
    if (!m_msgRect.IsRectEmpty()) InvalidateRect(m_msgRect, 0);
}

// The manager's own ids are handled first; any other id is looked up among the control timers.
void PaintManager::OnTimer(UINT id) {
    switch (id) {
        case kCaretTimerId:
            InvalidateRect(m_caretRect, 0);
            // The phase flips after the rect is invalidated. DrawCaret fills only in the visible
            // phase, so successive ticks show and hide the caret.
            m_bCaretVisiblePhase = !m_bCaretVisiblePhase;
            return;
        case kOverlayHoldTimerId:
            StopWindowTimer(kOverlayHoldTimerId);
            StartWindowTimer(kOverlayFadeTimerId, kOverlayFadeMs);
            return;
        case kOverlayFadeTimerId:
            // From 255 the alpha steps down 255, 245, ... 25, 15, and at 15 it drops to 0, so a
            // fade takes 24 ticks.
            m_msgAlpha -= 10;
            if (m_msgAlpha < 20) {
                m_msgAlpha = 0;
                m_msgProgress = 0;
                StopWindowTimer(kOverlayFadeTimerId);
            }
            InvalidateMessage();
            return;
        case kOverlayProgressTimerId:
            // Steps of 2 stop at the target instead of passing an odd one.
            m_msgProgress = std::min(m_msgProgress + 2, std::max(m_msgTarget, 0));
            if (m_msgProgress >= m_msgTarget) StopWindowTimer(kOverlayProgressTimerId);
            InvalidateMessage();
            if (m_msgProgress >= 100) StartWindowTimer(kOverlayFadeTimerId, kOverlayFadeMs);
            return;
        default:
            break;
    }
    // Controls are gathered under the lock, then each is checked again, unlocked, just before its
    // OnTimer. A handler may call SetTimer or KillTimer, which take m_timersLock, and may kill a
    // timer of another control on the same id.
    std::vector<MControl*> due;
    {
        std::lock_guard lock(m_timersLock);
        for (const auto& t : m_timers)
            if (t.id == id && !t.killed) due.push_back(t.control);
    }
    for (MControl* control : due) {
        bool still_running;
        {
            std::lock_guard lock(m_timersLock);
            still_running = std::any_of(m_timers.begin(), m_timers.end(), [&](const ControlTimer& t) {
                return t.control == control && t.id == id && !t.killed;
            });
        }
        if (still_running) control->OnTimer();
    }
}

// The old rect is invalidated before it is replaced and the new one after it, so both places
// repaint. When the hold timer fires, the fade begins.
void PaintManager::SetMessage(const std::string& text, CRect rect, MsgLevel level) {
    StopWindowTimer(kOverlayHoldTimerId);
    StopWindowTimer(kOverlayFadeTimerId);
    InvalidateMessage();
    m_msgAlpha = 255;
    m_msgText = text;
    m_msgLevel = level;
    m_msgRect = rect;
    m_msgProgress = 0;
    m_msgHasProgress = false;
    InvalidateMessage();
    StartWindowTimer(kOverlayHoldTimerId, kOverlayHoldMs);
}

void PaintManager::SetProgress(int percent, const std::string& text, CRect rect) {
    if (percent == m_msgTarget) return;
    if (percent < 5) StopWindowTimer(kOverlayFadeTimerId);
    m_msgAlpha = 255;
    m_msgText = text;
    m_msgTarget = percent;
    m_msgHasProgress = true;
    if (rect.IsRectEmpty()) {
        const CRect client = GetClientRect();
        // The default is a band across the full width: for a client 400 high, its top is 340 and
        // its bottom 398.
        rect = CRect(client.left, client.bottom - 60, client.right, client.bottom - 2);
    }
    m_msgRect = rect;
    // A gap under 6, or any fall back, is applied at once: progress 40 with target 44 jumps to 44,
    // while target 60 starts the timer, which climbs 42, 44, ... 60.
    if (m_msgTarget - m_msgProgress < 6) {
        m_msgProgress = m_msgTarget;
        InvalidateMessage();
        if (m_msgProgress >= 100) StartWindowTimer(kOverlayFadeTimerId, kOverlayFadeMs);
    } else {
        StartWindowTimer(kOverlayProgressTimerId, kOverlayProgressMs);
    }
}

void PaintManager::CreateCaret(int cx, int cy) { m_caretRect = CRect(m_caretRect.TopLeft(), CSize(cx, cy)); }

// Both the old rect and the new one are invalidated, so the caret is erased where it was.
void PaintManager::SetCaretPos(MControl* owner, int x, int y) {
    const CRect old = m_caretRect;
    m_caretRect = CRect(CPoint(x, y), old.Size());
    m_pCaretOwner = owner;
    InvalidateRect(old, 0);
    InvalidateRect(m_caretRect, 0);
}

void PaintManager::ShowCaret(BOOL show) {
    m_bCaretShown = show;
    if (show) {
        StartWindowTimer(kCaretTimerId, WindowSystem::kCaretBlinkMs);
        m_bCaretVisiblePhase = true;
    } else {
        StopWindowTimer(kCaretTimerId);
        m_bCaretVisiblePhase = false;
    }
    if (!m_caretRect.IsRectEmpty()) InvalidateRect(m_caretRect, 0);
}

void PaintManager::DrawCaret(DrawContext& dc, CRect clip) {
    if (!m_bCaretShown) return;
    // Runs during painting. Once the owner or the window loses focus, the blink stops and the
    // caret stays hidden until ShowCaret is called again.
    if (!m_pCaretOwner || !m_pCaretOwner->IsFocused() || WindowSystem::Instance().GetFocus() != m_hWnd) {
        StopWindowTimer(kCaretTimerId);
        m_bCaretShown = 0;
        return;
    }
    if (!m_bCaretVisiblePhase) return;
    const auto* font_control = dynamic_cast<const MControlFont*>(m_pCaretOwner);
    const Argb text = font_control ? font_control->GetTextColor() : Argb(0xFF000000);
    // The fill uses the text colour's RGB with alpha 0xFE, or black when the owner has no text
    // colour. Since the alpha is not zero, FixLayeredAlpha leaves the caret alone.
    dc.FillRect(m_caretRect.Intersect(clip), Argb((text.value & 0x00FFFFFF) | 0xFE000000));
}

}  // namespace quorvi
