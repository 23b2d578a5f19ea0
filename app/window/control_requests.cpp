/*
 * Shares one mutex-guarded map of pending requests between the listener, UI and worker threads.
 * Add files a request under a rising id. The UI thread reads its arguments and answers it, either
 * directly or through a job ticket. Await waits on the condition variable until an answer is set
 * or the time runs out, then drops the entry.
 */
#include "app/window/control_requests.h"

#include <chrono>

namespace tastrel {

int ControlRequests::Add(std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    const int id = ++next_id_;
    pending_[id].args = std::move(args);
    // A window that is closing takes no more messages: nothing would answer.
    pending_[id].answer = closed_;
    return id;
}

ControlAnswer ControlRequests::Await(int id, int timeoutMs) {
    std::unique_lock lock(mutex_);
    const bool answered = answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pending_[id].answer.has_value(); });
    ControlAnswer answer = answered ? *pending_[id].answer
                                    : ControlAnswer{kExitRefused, "", "tastrel: the program did not answer in time\n"};
    // Erasing after the wait means a late Answer or JobEnded finds no entry and does nothing.
    pending_.erase(id);
    return answer;
}

std::optional<std::vector<std::string>> ControlRequests::Arguments(int id) {
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(id);
    if (it == pending_.end() || it->second.answer) return std::nullopt;
    return it->second.args;
}

void ControlRequests::Answer(int id, ControlAnswer answer) {
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(id);
    // The first answer wins; a later one for the same id is dropped.
    if (it == pending_.end() || it->second.answer) return;
    it->second.answer = std::move(answer);
    answered_.notify_all();
}

void ControlRequests::AnswerAfterJob(int id, ControlAnswer answer) {
    std::lock_guard lock(mutex_);
    if (const auto it = pending_.find(id); it != pending_.end()) it->second.after_job = std::move(answer);
}

bool ControlRequests::JobEnded(int ticket, bool ran) {
    // Control-request tickets are negated ids, so a ticket of 0 or above is not one of ours;
    // request 7 has ticket -7 and is looked up as id 7.
    if (ticket >= 0) return false;
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(-ticket);
    if (it == pending_.end() || it->second.answer) return true;
    it->second.answer = ran ? it->second.after_job
                            : ControlAnswer{kExitNoKeyboard, "", "tastrel: the keyboard went away before it took the change\n"};
    answered_.notify_all();
    return true;
}

void ControlRequests::AnswerAll(const ControlAnswer& answer) {
    std::lock_guard lock(mutex_);
    closed_ = answer;
    for (auto& [id, pending] : pending_) {
        if (!pending.answer) pending.answer = answer;
    }
    answered_.notify_all();
}

}  // namespace tastrel
