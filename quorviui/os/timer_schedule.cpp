/*
 * Keeps each (window, id) timer as a period and an absolute deadline in one vector behind a mutex,
 * so any thread may call in. Set adds or restarts, Kill and KillAll remove, NextDue gives the
 * earliest deadline, and TakeDue collects what is due and reschedules it.
 */
#include "quorviui/os/timer_schedule.h"

#include <algorithm>

namespace quorvi {

void TimerSchedule::Set(HWND hwnd, std::uintptr_t id, UINT interval_ms, std::uint64_t now) {
    // A zero period would make the loop spin; the window system treats it as the shortest period.
    const UINT interval = std::max<UINT>(interval_ms, 1);
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) {
        // A pair that is already present is restarted in place, so a pair never has two entries.
        if (e.hwnd == hwnd && e.id == id) {
            e.interval = interval;
            e.due = now + interval;
            return;
        }
    }
    entries_.push_back({hwnd, id, interval, now + interval});
}

bool TimerSchedule::Kill(HWND hwnd, std::uintptr_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.hwnd == hwnd && e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void TimerSchedule::KillAll(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.hwnd == hwnd; });
}

bool TimerSchedule::Contains(HWND hwnd, std::uintptr_t id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.hwnd == hwnd && e.id == id; });
}

std::optional<std::uint64_t> TimerSchedule::NextDue() const {
    std::lock_guard lock(mutex_);
    std::optional<std::uint64_t> next;
    for (const auto& e : entries_)
        if (!next || e.due < *next) next = e.due;
    return next;
}

std::vector<TimerSchedule::Due> TimerSchedule::TakeDue(std::uint64_t now) {
    std::lock_guard lock(mutex_);
    std::vector<Entry*> due;
    for (auto& e : entries_)
        if (e.due <= now) due.push_back(&e);
    // Stable, so timers with equal deadlines keep their insertion order.
    std::stable_sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) { return a->due < b->due; });
    std::vector<Due> result;
    result.reserve(due.size());
    for (Entry* e : due) {
        result.push_back({e->hwnd, e->id});
        // With period 100 and due 1000, now 1050 gives 1100; now 1250 would give 1200, still
        // behind, so it becomes 1350.
        e->due += e->interval;
        if (e->due <= now) e->due = now + e->interval;
    }
    return result;
}

}  // namespace quorvi
