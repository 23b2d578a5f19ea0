// One pass of the worker over a host that records what the pass asks of the window, and the thread
// that runs the passes.

#include "app/window/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tastrel {
namespace {

// Fake host whose fields set what a pass sees and whose log records, in order, what the pass asks
// of the window; the fields are atomic because the worker thread reads them while the test writes.
class RecordingHost final : public WorkerHost {
public:
    std::atomic<bool> device{false};
    std::atomic<bool> listed{false};
    std::atomic<bool> live{false};
    std::atomic<int> macros{0};
    // Mutable so the const DeviceFound can count; the idle-thread test reads it to tell whether
    // passes still happen.
    mutable std::atomic<int> looks{0};  // how often a pass asked about the keyboard

    bool DeviceFound() const override {
        ++looks;
        return device;
    }
    bool ListedDeviceFound() const override { return listed; }
    bool WantsLiveLighting() const override { return live; }
    void StepLiveLighting() override { Note("live"); }
    bool HasQueuedMacro() override { return macros > 0; }
    void PlayQueuedMacro() override {
        --macros;
        Note("macro");
    }
    void SetWindowEnabled(bool enabled) override { Note(enabled ? "enable" : "disable"); }
    void EndWaitDialog(int ticket) override { Note("end wait " + std::to_string(ticket)); }

    void Note(const std::string& what) {
        std::lock_guard lock(mutex_);
        log_.push_back(what);
    }
    // Hands back the log and empties it, so each case sees only its own pass.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(log_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> log_;
};

class WorkerTest : public ::testing::Test {
protected:
    // Every job kind except kJobModelChosen gets work that logs "job <code>", so the log shows
    // which job ran; a code without work leaves only the disable/enable pair.
    WorkerTest() {
        for (const JobKind& kind : kJobKinds) {
            if (kind.code == kJobModelChosen) continue;  // a job without work
            worker.SetJobWork(kind.code, [this, code = kind.code] { host.Note("job " + std::to_string(code)); });
        }
    }

    RecordingHost host;
    Worker worker{host};
};

// Each case sets the host, queues at most one job, runs one pass and compares the log; the queue
// must be empty afterwards whether the job ran or was dropped.
TEST_F(WorkerTest, OnePassRunsTheHeadJobOrDropsItWithoutAKeyboard) {
    struct Case {
        const char* what;
        bool device;
        bool listed;
        int job;  // 0: none queued
        int ticket;  // of the wait dialog its page shows; 0 for none
        int macros;
        bool live;
        std::vector<std::string> log;
        int macros_left;
    };
    const std::vector<std::string> none;
    // Codes 2 and 12 run without a keyboard, while 6 and 7 are dropped and end only a wait dialog
    // with a nonzero ticket; a device found but not listed counts as none. With a keyboard, 12
    // runs before the disable/enable pair, other jobs between them. One macro plays after the pair
    // per pass (2 queued leaves 1), and an idle pass steps live lighting before it.
    const Case cases[] = {
        {"keyboard job without keyboard: dropped, its wait ended", false, false, 7, 3, 0, false, {"end wait 3"}, 0},
        {"a job that showed no wait is dropped quietly", false, false, 7, 0, 0, false, none, 0},
        {"an unlisted interface is no keyboard either", true, false, 6, 4, 0, false, {"end wait 4"}, 0},
        {"refresh runs without keyboard", false, false, 2, 0, 0, false, {"job 2"}, 0},
        {"version check runs without keyboard", false, false, 12, 0, 0, false, {"job 12"}, 0},
        {"keyboard job with keyboard", true, true, 7, 5, 0, false, {"disable", "job 7", "end wait 5", "enable"}, 0},
        {"the same job without a wait ends none", true, true, 7, 0, 0, false, {"disable", "job 7", "enable"}, 0},
        {"early job runs once with a keyboard", true, true, 12, 0, 0, false, {"job 12", "disable", "enable"}, 0},
        {"job without work", true, true, 4, 0, 0, false, {"disable", "enable"}, 0},
        {"unknown code", true, true, 11, 0, 0, false, {"disable", "enable"}, 0},
        {"macro after the job", true, true, 5, 0, 2, false, {"disable", "job 5", "enable", "macro"}, 1},
        {"macros wait while no keyboard is there", false, false, 7, 6, 1, false, {"end wait 6"}, 1},
        {"idle: live lighting, then a macro", true, true, 0, 0, 1, true, {"live", "macro"}, 0},
        {"idle without live lighting", true, true, 0, 0, 1, false, {"macro"}, 0},
        {"idle without keyboard does nothing", false, false, 0, 0, 1, true, none, 1},
    };
    // The same worker and host serve every case in turn, so each row sets all host fields it
    // relies on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.device = c.device;
        host.listed = c.listed;
        host.macros = c.macros;
        host.live = c.live;
        // A job value of 0 means nothing is queued for this case.
        if (c.job) worker.QueueJob(c.job, c.ticket);
        worker.RunPass();
        EXPECT_EQ(host.Take(), c.log);
        EXPECT_TRUE(worker.PendingJobs().empty());
        EXPECT_EQ(host.macros, c.macros_left);
    }
}

// The first pass runs only the head job (6) and returns true because job 7 still waits; the second
// runs 7 and returns false.
TEST_F(WorkerTest, JobsQueuedTogetherRunOnConsecutivePassesInOrder) {
    host.device = host.listed = true;
    worker.QueueJob(kJobSendKeyAssignments, 1);
    worker.QueueJob(kJobSendLighting, 2);
    EXPECT_TRUE(worker.RunPass()) << "more waits";
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"disable", "job 6", "end wait 1", "enable"}));
    EXPECT_EQ(worker.PendingJobs(), (std::deque<int>{kJobSendLighting}));
    EXPECT_FALSE(worker.RunPass()) << "nothing left";
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"disable", "job 7", "end wait 2", "enable"}));
}

TEST_F(WorkerTest, AJobWaitingToStartTakesLaterChangesButOneAlreadyRunningDoesNot) {
    host.device = host.listed = true;
    // Job 7 reads the lighting when it runs: a change made while it waits rides along with it, while one
    // made during its run needs a job of its own.
    std::vector<bool> queued_while_running;
    // Queues from inside its own run only once; without that guard every run of job 7 would queue
    // another.
    worker.SetJobWork(kJobSendLighting, [&] {
        host.Note("job 7");
        if (queued_while_running.empty()) queued_while_running.push_back(worker.QueueJobUnlessWaiting(kJobSendLighting));
    });
    worker.QueueJob(kJobSendProfile);
    // QueueJobUnlessWaiting returns false when the same code is already waiting; while job 7 runs
    // it is no longer waiting, so the call inside the work returns true.
    EXPECT_TRUE(worker.QueueJobUnlessWaiting(kJobSendLighting));
    EXPECT_FALSE(worker.QueueJobUnlessWaiting(kJobSendLighting)) << "one is waiting already";
    EXPECT_EQ(worker.PendingJobs(), (std::deque<int>{kJobSendProfile, kJobSendLighting}));
    // The first pass runs job 5, the second runs job 7, which queues another 7 for the third pass.
    worker.RunPass();
    worker.RunPass();
    EXPECT_EQ(queued_while_running, std::vector<bool>{true});
    EXPECT_EQ(worker.PendingJobs(), (std::deque<int>{kJobSendLighting}));
    worker.RunPass();
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"disable", "job 5", "enable", "disable", "job 7", "enable", "disable",
                                                     "job 7", "enable"}));
}

// With a keyboard, a pass reports more due while live lighting is wanted or macros remain; without
// one, nothing is due even with live lighting wanted.
TEST_F(WorkerTest, PassSaysWhetherAnotherIsDueSoon) {
    struct Case {
        bool device;
        int macros;
        bool live;
        bool more;
    };
    const Case cases[] = {{true, 0, false, false}, {true, 0, true, true}, {true, 2, false, true}, {false, 0, true, false}};
    for (const Case& c : cases) {
        host.device = host.listed = c.device;
        host.macros = c.macros;
        host.live = c.live;
        EXPECT_EQ(worker.RunPass(), c.more) << c.device << c.macros << c.live;
    }
}

// Waits for the first pass to look at the keyboard, lets it finish for 50 ms, then expects no
// further look over 200 ms; queuing a job must then wake the thread.
TEST_F(WorkerTest, ThreadSleepsWhileIdleAndWakesForAJob) {
    worker.Start();
    // The first pass finds nothing to do; after it the thread waits without looking again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (host.looks == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int looks = host.looks;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(host.looks, looks) << "no passes while idle";

    worker.QueueJob(kJobRefreshAfterArrival);
    while (host.Take().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(worker.PendingJobs().empty());
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
}

// Live lighting with a keyboard keeps every pass busy, and each pass logs one "live" entry, so the
// log size counts passes.
TEST_F(WorkerTest, ThreadPacesPassesWhileWorkIsLeft) {
    host.device = host.listed = true;
    host.live = true;
    worker.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    worker.Stop();
    const std::size_t steps = host.Take().size();
    // About one pass per 16 ms: far fewer than a loop without pause would make.
    EXPECT_GE(steps, 2u);
    EXPECT_LE(steps, 20u);
}

}  // namespace
}  // namespace tastrel
