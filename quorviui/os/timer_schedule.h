#pragma once
// Periodic timers kept as deadlines. The loop asks for the next deadline to know how long it may
// sleep, and collects the timers that fell due. Timers keep their cadence, but one that fell more
// than a period behind is not fired in a burst: its next deadline is one period from now.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "quorviui/os/messages.h"

namespace quorvi {

class TimerSchedule {
public:
    struct Due {
        HWND hwnd;
        std::uintptr_t id;
    };

    // Starts or restarts the timer (hwnd, id) with a new period; the first tick is one period away.
    void Set(HWND hwnd, std::uintptr_t id, UINT interval_ms, std::uint64_t now);
    bool Kill(HWND hwnd, std::uintptr_t id);
    void KillAll(HWND hwnd);
    bool Contains(HWND hwnd, std::uintptr_t id) const;
    std::optional<std::uint64_t> NextDue() const;
    // The timers due at `now`, in deadline order; each is rescheduled before it is returned.
    std::vector<Due> TakeDue(std::uint64_t now);

private:
    struct Entry {
        HWND hwnd;
        std::uintptr_t id;
        UINT interval;
        std::uint64_t due;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace quorvi
