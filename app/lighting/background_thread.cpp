#include "app/lighting/background_thread.h"

#include <pthread.h>

namespace tastrel {

BackgroundThread::BackgroundThread(Sleeper* sleeper) : sleeper_(sleeper ? sleeper : &own_sleeper_) {}

BackgroundThread::~BackgroundThread() {
    Stop();
}

bool BackgroundThread::Start(std::string name, std::function<void()> body) {
    if (thread_.joinable()) return false;
    own_sleeper_.Rearm();
    running_ = true;
    thread_ = std::thread([name = std::move(name), body = std::move(body)] {
        // Names show in top and in debuggers; the kernel keeps 15 characters.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        body();
    });
    return true;
}

void BackgroundThread::Stop() {
    running_ = false;
    own_sleeper_.Wake();
    if (thread_.joinable()) thread_.join();
}

}  // namespace tastrel
