#include "app/window/thread_basic.h"

namespace tastrel {

CThreadBasic::~CThreadBasic() { Stop(); }

bool CThreadBasic::Start() {
    std::lock_guard lock(mutex_);
    if (running_ || thread_.joinable()) return false;
    running_ = true;
    woken_ = false;
    thread_ = std::thread(&CThreadBasic::Run, this);
    return true;
}

void CThreadBasic::RequestStop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    changed_.notify_all();
}

void CThreadBasic::Stop() {
    RequestStop();
    // The pass in progress finishes first: a job that is cut off halfway could leave the keyboard with
    // half a macro. Device work is short; a download the owner cancels before stopping us.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool CThreadBasic::IsRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void CThreadBasic::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void CThreadBasic::Run() {
    std::unique_lock lock(mutex_);
    while (running_) {
        woken_ = false;
        lock.unlock();
        const bool more = Body();
        lock.lock();
        if (more) {
            changed_.wait_for(lock, interval_, [this] { return !running_; });
        } else {
            changed_.wait(lock, [this] { return !running_ || woken_; });
        }
    }
}

}  // namespace tastrel
