/*
 * Runs a countdown on the control timer. SetRun records the start time, and each tick compares the
 * elapsed time with the countdown, refreshing the cached look only when the shown second changes.
 * When the time is up, the button stops and sends the click notification. GetCaptionText adds the
 * seconds while it runs.
 */
#include "quorviui/controls/ctimer_button.h"

#include "quorviui/core/notifications.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

CTimerButton::CTimerButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {
    m_nFrameSize = kDefaultFrameSize;
}

void CTimerButton::InitControl(PaintManager* manager) {
    MButton::InitControl(manager);
    AddMTimer();
}

int CTimerButton::SecondsLeftAt(std::uint64_t now) const {
    // Subtracts whole elapsed seconds from the whole seconds of the countdown: 3.4 s in gives 10 -
    // 3 = 7.
    return int(kCountdownMs / 1000 - (now - m_startMs) / 1000);
}

BOOL CTimerButton::SetRun(BOOL run) {
    // While disabled, neither start nor stop takes effect; the current state is returned.
    if (!m_bEnabled) return m_bRunning;
    if (run) {
        m_startMs = WindowSystem::Instance().NowMs();
        m_nShownSeconds = int(kCountdownMs / 1000);
    }
    SetRunning(run);
    Refresh();
    return m_bRunning;
}

BOOL CTimerButton::OnControlTimer() {
    if (!m_bRunning) return 0;
    const std::uint64_t now = WindowSystem::Instance().NowMs();
    if (now - m_startMs >= kCountdownMs) {
        SetRunning(0);
        Refresh();
        // The button is stopped and refreshed first, so the caption is back to the bare title when
        // the notification goes out.
        SendMessage(QN_CLICKED, 0, 0);
        return 1;
    }
    // The caption is part of the cached look: it is redrawn only when the number changes.
    const int seconds = SecondsLeftAt(now);
    if (seconds != m_nShownSeconds) {
        m_nShownSeconds = seconds;
        Refresh();
    }
    return 1;
}

std::string CTimerButton::GetCaptionText() const {
    if (!m_bRunning) return m_strTitle;
    return m_strTitle + "(" + std::to_string(m_nShownSeconds) + "s)";
}

void CTimerButton::OnClicked() {
    // A click during the countdown stops it, and the base class then reports the click as usual.
    if (m_bRunning) {
        SetRunning(0);
        Refresh();
    }
    MButton::OnClicked();
}

}  // namespace quorvi
