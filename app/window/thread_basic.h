#pragma once
// A thread that runs a body in passes: after a pass that left work behind it pauses for the interval and
// runs again; after one that left none it sleeps until Wake. So an idle program costs no wake-ups, while
// queued work is paced at one pass per interval.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tastrel {

class CThreadBasic {
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{16};

    CThreadBasic() = default;
    // A derived class stops the thread in its own destructor, before the members the body uses go.
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread; false when it already runs.
    bool Start();
    // Ends the loop after the pass in progress and waits for the thread.
    void Stop();
    // Ends the loop after the pass in progress without waiting (Stop waits).
    void RequestStop();
    bool IsRunning() const;
    // Ends an idle sleep: the body runs again now. Safe from any thread.
    void Wake();

    void SetInterval(std::chrono::milliseconds interval) { interval_ = interval; }

protected:
    // One pass. True when work is left for another pass after the interval; false lets the thread
    // sleep until Wake.
    virtual bool Body() = 0;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    bool woken_ = false;
    std::chrono::milliseconds interval_ = kDefaultInterval;
    std::thread thread_;
};

}  // namespace tastrel
