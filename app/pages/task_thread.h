#pragma once
// A thread of its own that runs the tasks posted to it one after another, in the order they came: work
// that would hold up the UI thread (pasting a text waits for the program that takes it). Stop, and the
// destructor, let the task in progress and the waiting ones finish first.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tastrel {

class TaskThread {
public:
    TaskThread() = default;
    ~TaskThread() { Stop(); }
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Queues the task; the thread starts with the first one. Tasks posted after Stop are dropped.
    void Post(std::function<void()> task);
    // Runs what is queued to the end and ends the thread.
    void Stop();
    // Whether no task is queued or running.
    bool IsIdle() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool running_task_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tastrel
