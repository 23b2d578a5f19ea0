#pragma once
// Macro ids waiting to be played: appended by the key handler on the key monitor's thread, taken one at a
// time by the worker. Both sides go through one mutex.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace tastrel {

class MacroQueue {
public:
    void Push(int macro_id) {
        std::lock_guard lock(mutex_);
        ids_.push_back(macro_id);
    }
    // The oldest id, removed from the queue; none when it is empty.
    std::optional<int> Pop() {
        std::lock_guard lock(mutex_);
        if (ids_.empty()) return std::nullopt;
        const int id = ids_.front();
        ids_.pop_front();
        return id;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return ids_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<int> ids_;
};

}  // namespace tastrel
