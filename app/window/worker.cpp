/*
 * JobQueue is a mutex-guarded deque of codes and wait tickets, with a flag that marks the head as
 * started so that duplicate checks skip it. Worker drives one RunPass per loop. A pass starts the
 * head job, and drops it when either presence flag is missing. Otherwise it disables the window
 * around the job's work. With an empty queue the pass streams live lighting instead. Both paths
 * then play one queued macro, and MoreToDo tells the thread whether to loop again.
 */
#include "app/window/worker.h"

#include <algorithm>

namespace tastrel {

void JobQueue::Push(QueuedJob job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
}

bool JobQueue::PushUnlessWaiting(int code) {
    std::lock_guard lock(mutex_);
    // A started head is no longer waiting. With [5 (started), 3], pushing 5 is accepted and
    // pushing 3 is refused.
    const auto waiting = jobs_.begin() + ((head_started_ && !jobs_.empty()) ? 1 : 0);
    if (std::any_of(waiting, jobs_.end(), [code](const QueuedJob& job) { return job.code == code; })) return false;
    jobs_.push_back({code, 0});
    return true;
}

std::optional<QueuedJob> JobQueue::StartHead() {
    std::lock_guard lock(mutex_);
    if (jobs_.empty()) return std::nullopt;
    head_started_ = true;
    return jobs_.front();
}

void JobQueue::PopFront() {
    std::lock_guard lock(mutex_);
    if (!jobs_.empty()) jobs_.pop_front();
    // Clearing the flag makes the next head count as waiting until StartHead marks it.
    head_started_ = false;
}

bool JobQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty();
}

std::deque<int> JobQueue::Snapshot() const {
    std::lock_guard lock(mutex_);
    std::deque<int> codes;
    for (const QueuedJob& job : jobs_) codes.push_back(job.code);
    return codes;
}

Worker::Worker(WorkerHost& host) : host_(host) {}

Worker::~Worker() { Stop(); }

void Worker::SetJobWork(int code, JobWork work) { work_[code] = std::move(work); }

void Worker::QueueJob(int code, int wait_ticket) {
    queue_.Push({code, wait_ticket});
    Wake();
}

bool Worker::QueueJobUnlessWaiting(int code) {
    if (!queue_.PushUnlessWaiting(code)) return false;
    Wake();
    return true;
}

void Worker::RunWork(int code) {
    if (const auto it = work_.find(code); it != work_.end() && it->second) it->second();
}

bool Worker::RunPass() {
    if (const std::optional<QueuedJob> head = queue_.StartHead()) {
        const std::optional<JobKind> kind = FindJobKind(head->code);
        // Early work runs before the presence check, so it runs even when the job is then dropped.
        // A code with no job kind never runs its work.
        const bool early = kind && kind->early;
        if (early) RunWork(head->code);
        if (!host_.DeviceFound() || !host_.ListedDeviceFound()) {
            queue_.PopFront();
            // The page that queued the job waits in the wait dialog for it; a dropped job must end that
            // wait too, or the window would stay blocked behind the dialog.
            if (head->wait_ticket != 0) host_.EndWaitDialog(head->wait_ticket);
            return MoreToDo();
        }
        host_.SetWindowEnabled(false);
        if (kind && !early) RunWork(head->code);
        // The wait ends before the window is enabled again. The job leaves the queue only after
        // both, so PendingJobs still lists it meanwhile.
        if (head->wait_ticket != 0) host_.EndWaitDialog(head->wait_ticket);
        host_.SetWindowEnabled(true);
        queue_.PopFront();
    } else {
        // With no job and no keyboard, the pass ends without playing a macro.
        if (!host_.DeviceFound()) return false;
        if (host_.WantsLiveLighting()) host_.StepLiveLighting();
    }
    if (host_.HasQueuedMacro()) host_.PlayQueuedMacro();
    return MoreToDo();
}

bool Worker::MoreToDo() const {
    if (!queue_.Empty()) return true;
    // Queued jobs count even without a keyboard, since the next pass must drop them. Lighting and
    // macros count only with one.
    if (!host_.DeviceFound()) return false;
    return host_.WantsLiveLighting() || host_.HasQueuedMacro();
}

}  // namespace tastrel
