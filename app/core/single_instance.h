#pragma once
// One copy of the program per user. The first copy holds an exclusive lock on
// "<runtime folder>/<device name>.lock" for its whole life and listens on a Unix socket beside it;
// a later copy finds the lock taken, asks the first one over the socket to show its window, and
// ends. The same socket takes control requests (control_protocol.h) from tastrelctl. The socket is the
// user's alone: its file is 0600 in a private folder, and a connection from another user is refused.

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

#include <vector>

#include "app/core/control_protocol.h"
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

    // Answers one control request; called on the listener's thread, which it may hold until the answer
    // is ready. Connections are taken one at a time.
    using ControlHandler = std::function<ControlAnswer(const std::vector<std::string>& args)>;
    // Who is at the other end of a connection, as the kernel tells it.
    struct Peer {
        pid_t pid = 0;
        uid_t uid = 0;
        gid_t gid = 0;
    };
    // Whether a connection's peer may talk to us; by default, a peer of this process's user.
    using PeerCheck = std::function<bool(const Peer& peer)>;

    // After Acquire gave First: answers "show" requests, calling onShow on a background thread
    // for each, and control requests through onControl (none: they are refused). False when the socket
    // cannot be set up (the program still runs).
    bool StartListening(std::function<void()> onShow, ControlHandler onControl = nullptr);
    // Before StartListening; tests put another check in place of the same-user one.
    void SetPeerCheck(PeerCheck check) { peer_check_ = std::move(check); }
    // Stops answering; after it returns onShow is no longer called.
    void StopListening();

    // From a later copy: asks the running copy to show itself. The first copy may still be starting,
    // so a refused connection is retried until timeoutMs has passed.
    static bool RequestShow(const std::string& folder, const std::string& name, Sleeper& sleeper, int timeoutMs);

    enum class ControlResult { Answered, NotRunning, Failed };
    // From tastrelctl: sends the request and waits up to timeoutMs for the answer. NotRunning when no
    // program listens on the socket; Failed when the connection broke or the answer was not a frame.
    static ControlResult SendControlRequest(const std::string& folder, const std::string& name,
                                            const std::vector<std::string>& args, int timeoutMs,
                                            ControlAnswer& answer);

    std::string LockPath() const;
    std::string SocketPath() const;

private:
    class Listener;

    std::string folder_;
    std::string name_;
    int lock_fd_ = -1;
    bool owns_lock_ = false;
    PeerCheck peer_check_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace tastrel
