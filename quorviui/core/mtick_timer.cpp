/*
 * Gives each instance a list of named periodic timers, backed by the window system's tick timers.
 * Every tick calls OnMTimer(id), and calls the named overload too for timers flagged as
 * application timers. Instances register themselves in a global list guarded by its own mutex, so
 * GetQTimer can find the owner of an id. Each instance guards its own entry list with a recursive
 * mutex. Destruction stops every system timer an instance owns before it leaves the list.
 */
#include "quorviui/core/mtick_timer.h"

#include <algorithm>

#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

// Every live instance, so a tick can find its owner and the last one can release the resolution.
std::mutex g_instances_mutex;
// A function-local static, so the list exists before any instance constructed during static
// initialisation uses it.
std::vector<MTickTimer*>& Instances() {
    static std::vector<MTickTimer*> instances;
    return instances;
}

}  // namespace

UINT MTickTimer::m_uAccuracy = 1;
BOOL MTickTimer::m_bIsTimerOK = 0;

MTickTimer::MTickTimer() {
    std::lock_guard lock(g_instances_mutex);
    Instances().push_back(this);
}

// Timers are stopped before the instance is deregistered, so the system never keeps a callback
// that refers to a destroyed instance.
MTickTimer::~MTickTimer() {
    KillTimer();
    std::lock_guard lock(g_instances_mutex);
    auto& all = Instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The message loop keeps time at millisecond resolution already; there is nothing to release
    // beyond forgetting that the resolution was settled.
    if (all.empty()) m_bIsTimerOK = 0;
}

void MTickTimer::OnMTimer(UINT, const std::string&) {}

// An id of 0 marks a timer the system refused, so it is never passed on.
void MTickTimer::StopSystemTimer(UINT id) {
    if (id != 0) WindowSystem::Instance().RemoveTickTimer(id);
}

// The first call after the last instance has gone settles the resolution flags again.
UINT MTickTimer::SetTimer(UINT interval_ms, const std::string& name, BOOL application) {
    if (!m_bIsTimerOK) {
        m_uAccuracy = 1;
        m_bIsTimerOK = 1;
    }
    UINT id = 0;
    WindowSystem& ws = WindowSystem::Instance();
    // The callback captures `this` and passes the value the system hands it as the timer id. If
    // Initialize fails, `id` stays 0, but the entry is still recorded.
    if (ws.Initialize()) id = ws.AddTickTimer(interval_ms, [this](UINT tick) { TimerCallProc(tick, this); });
    std::lock_guard lock(mutex_);
    entries_.push_back({id, name, application});
    return id;
}

// Only the first matching entry is removed. The count of remaining entries is returned whether or
// not anything matched.
int MTickTimer::KillTimer(UINT id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries_.end()) {
        StopSystemTimer(it->id);
        entries_.erase(it);
    }
    return int(entries_.size());
}

// Stops the first timer with this name only; others sharing the name keep running.
int MTickTimer::KillTimer(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries_.end()) {
        StopSystemTimer(it->id);
        entries_.erase(it);
    }
    return int(entries_.size());
}

void MTickTimer::KillTimer() {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) StopSystemTimer(e.id);
    entries_.clear();
}

// Only ids this instance holds with a nonzero value are forwarded to the window system.
BOOL MTickTimer::PauseTimer(UINT id) {
    if (!GetTimerIsRun(id)) return 0;
    return WindowSystem::Instance().PauseTickTimer(id);
}

BOOL MTickTimer::ResumeTimer(UINT id) {
    if (!GetTimerIsRun(id)) return 0;
    return WindowSystem::Instance().ResumeTickTimer(id);
}

BOOL MTickTimer::IsTimerTicking(UINT id) const {
    return GetTimerIsRun(id) && WindowSystem::Instance().IsTickTimerRunning(id) ? 1 : 0;
}

// Returns the first match, or an empty string for an unknown id.
std::string MTickTimer::GetTimerName(UINT id) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.id == id) return e.name;
    return {};
}

BOOL MTickTimer::IsAppTimer(UINT id) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.id == id) return e.application;
    return 0;
}

// An id of 0 never counts as running, even when refused entries hold it.
BOOL MTickTimer::GetTimerIsRun(UINT id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && id != 0; }) ? 1 : 0;
}

BOOL MTickTimer::GetTimerIsRun(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name && e.id != 0; }) ? 1 : 0;
}

std::size_t MTickTimer::GetTimerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// Holds the instance-list lock while each instance locks its own mutex. The lock order is
// therefore list first, instance second.
MTickTimer* MTickTimer::GetQTimer(UINT id) {
    if (id == 0) return nullptr;
    std::lock_guard lock(g_instances_mutex);
    for (MTickTimer* timer : Instances())
        if (timer->GetTimerIsRun(id)) return timer;
    return nullptr;
}

// The plain overload is called on every tick. IsAppTimer returns 0 for an unknown id, so the named
// overload is skipped for ids no longer held.
void MTickTimer::TimerCallProc(UINT id, MTickTimer* user) {
    if (!user) return;
    user->OnMTimer(id);
    if (user->IsAppTimer(id)) user->OnMTimer(id, user->GetTimerName(id));
}

}  // namespace quorvi
