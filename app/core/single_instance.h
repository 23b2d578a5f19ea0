#pragma once
// One copy of the program per user. The first copy holds an exclusive lock on
// "<runtime folder>/<device name>.lock" for its whole life and listens on a Unix socket beside it;
// a later copy finds the lock taken, asks the first one over the socket to show its window, and
// ends.

#include <functional>
#include <memory>
#include <string>

#include "app/core/sleeper.h"

namespace tastrel {

class SingleInstance {
public:
    // `folder` holds the lock and the socket; see RuntimeFolder.
    SingleInstance(std::string folder, std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR, or else a folder only this user can enter below /tmp; empty when no such
    // folder can be had.
    static std::string RuntimeFolder(const std::string& name);

    enum class Result { First, AlreadyRunning };
    // Takes the lock. When the lock file cannot even be created the program runs as if it were the
    // only copy, since refusing to start would be worse.
    Result Acquire();

    // After Acquire gave First: answers "show" requests, calling onShow on a background thread
    // for each. False when the socket cannot be set up (the program still runs).
    bool StartListening(std::function<void()> onShow);
    // Stops answering; after it returns onShow is no longer called.
    void StopListening();

    // From a later copy: asks the running copy to show itself. The first copy may still be starting,
    // so a refused connection is retried until timeoutMs has passed.
    static bool RequestShow(const std::string& folder, const std::string& name, Sleeper& sleeper, int timeoutMs);

    std::string LockPath() const;
    std::string SocketPath() const;

private:
    class Listener;

    std::string folder_;
    std::string name_;
    int lock_fd_ = -1;
    bool owns_lock_ = false;
    std::unique_ptr<Listener> listener_;
};

}  // namespace tastrel
