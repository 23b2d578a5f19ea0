/*
 * Runs posted tasks one by one on a worker thread that the first Post starts. Post, Stop, IsIdle
 * and Run share the queue and the flags under one mutex. Run drops the lock while a task runs, so
 * Post and IsIdle are not held up.
 */
#include "app/pages/task_thread.h"

namespace tastrel {

void TaskThread::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.notify_one();
}

void TaskThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
}

bool TaskThread::IsIdle() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty() && !running_task_;
}

void TaskThread::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // The queue can only be empty here once stopping_ is set, so every queued task drains
        // before the thread ends.
        if (tasks_.empty()) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        running_task_ = true;
        lock.unlock();
        task();
        lock.lock();
        running_task_ = false;
    }
}

}  // namespace tastrel
