#pragma once
// The shared animation tick: periodic timers that step animated controls. Ticks are delivered on
// the UI thread by the message loop, so a control's timer step never races its painting.

#include <mutex>
#include <string>
#include <vector>

#include "quorviui/os/messages.h"

namespace quorvi {

class MTickTimer {
public:
    MTickTimer();
    virtual ~MTickTimer();
    MTickTimer(const MTickTimer&) = delete;
    MTickTimer& operator=(const MTickTimer&) = delete;

    // Called on every tick of an application timer, after OnMTimer(id).
    virtual void OnMTimer(UINT id, const std::string& name);
    virtual void OnMTimer(UINT id) = 0;

    // Starts a periodic timer and returns its id (0 when the system refuses; the entry is kept).
    UINT SetTimer(UINT interval_ms, const std::string& name, BOOL application);
    // Stops the timer; returns the number of entries left.
    int KillTimer(UINT id);
    int KillTimer(const std::string& name);
    void KillTimer();
    // Stops a timer's ticks without giving the timer up (its id stays, GetTimerIsRun stays 1);
    // resumed, it ticks again one period later. Either may be called from any thread; 0 for an id
    // this instance does not own.
    BOOL PauseTimer(UINT id);
    BOOL ResumeTimer(UINT id);
    // Whether the timer is set and not paused.
    BOOL IsTimerTicking(UINT id) const;
    std::string GetTimerName(UINT id) const;
    BOOL IsAppTimer(UINT id) const;
    BOOL GetTimerIsRun(UINT id) const;
    BOOL GetTimerIsRun(const std::string& name) const;
    std::size_t GetTimerCount() const;

    // The live instance owning the timer id, or null.
    static MTickTimer* GetQTimer(UINT id);
    static void TimerCallProc(UINT id, MTickTimer* user);

    // The timer resolution in milliseconds and whether it has been settled.
    static UINT m_uAccuracy;
    static BOOL m_bIsTimerOK;

private:
    struct Entry {
        UINT id;
        std::string name;
        BOOL application;
    };
    static void StopSystemTimer(UINT id);

    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace quorvi
