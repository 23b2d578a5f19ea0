#pragma once
// The control requests that wait for the main window. The single-instance listener hands a request in
// and waits; the window takes it on its UI thread, runs the command and either answers at once or once
// the last job the command queued has ended on the worker. A window that closes answers what still
// waits, so the listener never waits for a window that is gone.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/control_protocol.h"

namespace tastrel {

class ControlRequests {
public:
    // Listener thread: files the request, has `post` wake the window with its id, and waits up to
    // timeoutMs for the answer.
    template <typename Post>
    ControlAnswer Submit(std::vector<std::string> args, Post post, int timeoutMs) {
        const int id = Add(std::move(args));
        post(id);
        return Await(id, timeoutMs);
    }

    // UI thread: the request's arguments; none when it was answered meanwhile.
    std::optional<std::vector<std::string>> Arguments(int id);
    void Answer(int id, ControlAnswer answer);
    // The answer is given once the job carrying TicketOf(id) ends; no wait dialog uses such a ticket.
    void AnswerAfterJob(int id, ControlAnswer answer);
    static int TicketOf(int id) { return -id; }
    // Worker thread: a job ended, having run (`ran`) or been dropped for want of a keyboard. True when
    // its ticket was a control request's, which is now answered.
    bool JobEnded(int ticket, bool ran);
    // Answers every request that still waits, and from now on each new one at once.
    void AnswerAll(const ControlAnswer& answer);

private:
    struct Pending {
        std::vector<std::string> args;
        std::optional<ControlAnswer> answer;
        ControlAnswer after_job;
    };
    int Add(std::vector<std::string> args);
    ControlAnswer Await(int id, int timeoutMs);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::map<int, Pending> pending_;
    int next_id_ = 0;
    std::optional<ControlAnswer> closed_;
};

}  // namespace tastrel
