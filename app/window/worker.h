#pragma once
// The main window's worker: the one thread that talks to the keyboard. Pages and device notifications
// queue job codes; each pass takes the job at the head of the queue, and when none waits it streams the
// live lighting. After either it plays one queued software macro. See job_table.h for the codes.
//
// A job may carry a wait ticket: the page that queued it waits in the wait dialog for that job, and only
// the end of that job (done, or dropped for want of a keyboard) ends that wait.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "app/window/job_table.h"
#include "app/window/thread_basic.h"

namespace tastrel {

// What a pass reads of the main window and asks of it. Called on the worker thread: every operation
// is safe from there (the window's side posts what touches controls to its own thread).
class WorkerHost {
public:
    // The two presence flags; jobs that need the keyboard run only while both are set.
    virtual bool DeviceFound() const = 0;
    virtual bool ListedDeviceFound() const = 0;
    // Whether the lighting page shows a mode the program streams live, in a shown window.
    virtual bool WantsLiveLighting() const = 0;
    virtual void StepLiveLighting() = 0;
    virtual bool HasQueuedMacro() = 0;
    // Plays the oldest queued macro to the end.
    virtual void PlayQueuedMacro() = 0;
    // The window is disabled while a job talks to the keyboard.
    virtual void SetWindowEnabled(bool enabled) = 0;
    // The job that carried this ticket is over.
    virtual void EndWaitDialog(int wait_ticket) = 0;

protected:
    ~WorkerHost() = default;
};

struct QueuedJob {
    int code = 0;
    int wait_ticket = 0;  // 0: nobody waits for this job
};

class JobQueue {
public:
    void Push(QueuedJob job);
    // Appends the job unless the same code waits and has not started yet; false when it was not added.
    bool PushUnlessWaiting(int code);
    // The head job, marked as started: it no longer counts as waiting.
    std::optional<QueuedJob> StartHead();
    void PopFront();
    bool Empty() const;
    // The codes in the queue, the started head included.
    std::deque<int> Snapshot() const;

private:
    mutable std::mutex mutex_;
    std::deque<QueuedJob> jobs_;
    bool head_started_ = false;
};

class Worker final : public CThreadBasic {
public:
    using JobWork = std::function<void()>;

    explicit Worker(WorkerHost& host);
    ~Worker() override;

    // The work of a job code; set before Start. Codes without work run nothing.
    void SetJobWork(int code, JobWork work);

    // Appends a job and wakes the thread. Safe from any thread, the worker's own included.
    void QueueJob(int code, int wait_ticket = 0);
    // The same, unless that job already waits to start; false when it was not added.
    bool QueueJobUnlessWaiting(int code);
    std::deque<int> PendingJobs() const { return queue_.Snapshot(); }

    // One pass. True when more work is waiting for the next pass. Tests call it without the thread.
    bool RunPass();

private:
    bool Body() override { return RunPass(); }
    void RunWork(int code);
    bool MoreToDo() const;

    WorkerHost& host_;
    JobQueue queue_;
    std::map<int, JobWork> work_;
};

}  // namespace tastrel
