#include "app/window/worker.h"

namespace tastrel {

void JobQueue::Push(int code) {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
}

std::optional<int> JobQueue::Front() const {
    std::lock_guard lock(mutex_);
    if (codes_.empty()) return std::nullopt;
    return codes_.front();
}

void JobQueue::PopFront() {
    std::lock_guard lock(mutex_);
    if (!codes_.empty()) codes_.pop_front();
}

bool JobQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return codes_.empty();
}

std::deque<int> JobQueue::Snapshot() const {
    std::lock_guard lock(mutex_);
    return codes_;
}

Worker::Worker(WorkerHost& host) : host_(host) {}

Worker::~Worker() { Stop(); }

void Worker::SetJobWork(int code, JobWork work) { work_[code] = std::move(work); }

void Worker::QueueJob(int code) {
    queue_.Push(code);
    Wake();
}

void Worker::RunWork(int code) {
    if (const auto it = work_.find(code); it != work_.end() && it->second) it->second();
}

bool Worker::RunPass() {
    if (const std::optional<int> head = queue_.Front()) {
        const std::optional<JobKind> kind = FindJobKind(*head);
        const bool early = kind && kind->early;
        if (early) RunWork(*head);
        if (!host_.DeviceFound() || !host_.ListedDeviceFound()) {
            queue_.PopFront();
            // The page that queued the job waits in the wait dialog for it; a dropped job must end that
            // wait too, or the window would stay blocked behind the dialog.
            if (kind && kind->ends_wait) host_.EndWaitDialog();
            return MoreToDo();
        }
        host_.SetWindowEnabled(false);
        if (kind && !early) RunWork(*head);
        if (kind && kind->ends_wait) host_.EndWaitDialog();
        host_.SetWindowEnabled(true);
        queue_.PopFront();
    } else {
        if (!host_.DeviceFound()) return false;
        if (host_.WantsLiveLighting()) host_.StepLiveLighting();
    }
    if (host_.HasQueuedMacro()) host_.PlayQueuedMacro();
    return MoreToDo();
}

bool Worker::MoreToDo() const {
    if (!queue_.Empty()) return true;
    if (!host_.DeviceFound()) return false;
    return host_.WantsLiveLighting() || host_.HasQueuedMacro();
}

}  // namespace tastrel
