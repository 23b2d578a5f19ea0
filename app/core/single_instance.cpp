/*
 * Keeps one running copy per user. Acquire takes an exclusive flock on "<folder>/<name>.lock", and
 * the copy that holds it listens on "<name>.socket" beside it. A later copy calls RequestShow to
 * send a "show" line, and a control client calls SendControlRequest to send one framed request and
 * read one framed answer. The listener serves connections one at a time on its own thread and
 * checks each peer's credentials before reading anything. The destructor stops the listener before
 * it removes the socket file.
 */
#include "app/core/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "app/xml/unique_fd.h"

namespace tastrel {
namespace {

constexpr std::string_view kShowRequest = "show\n";
// This is the pause between connect attempts in RequestShow; its timeout counts these pauses only,
// not the connect calls.
constexpr int kRetryPauseMs = 50;
// One deadline covers all reads of a single request, counted from when its serving starts.
constexpr int kRequestReadTimeoutMs = 1000;

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL; a longer path gives nothing, which
    // callers report as not running or failed.
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A fresh Unix stream socket.
UniqueFd NewSocket() { return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that
        // would end the process.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // send may take only part of the bytes; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads exactly `size` more bytes into `bytes` unless the deadline passes or the peer stops sending
// first, so a client that says nothing, or less than it announced, cannot hold the listener.
bool ReadExactly(int fd, std::string& bytes, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    char buffer[4096];
    while (size > 0) {
        // The time left is recomputed each round, so interrupted polls and short reads all share
        // the one deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // At most the missing count is read, so bytes that follow the expected part stay in the
        // socket.
        const ssize_t n = ::recv(fd, buffer, std::min(size, sizeof buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means the peer closed before sending everything.
        if (n <= 0) return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The peer of a connected Unix socket.
std::optional<SingleInstance::Peer> PeerOf(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED gives the pid, uid and gid the connecting process had when it called connect.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return SingleInstance::Peer{credentials.pid, credentials.uid, credentials.gid};
}

// Every refusal carries kExitRefused and the reason, prefixed with "tastrel: " and ending in a
// newline.
ControlAnswer Refusal(std::string reason) { return {kExitRefused, "", "tastrel: " + reason + "\n"}; }

}  // namespace

// Accepts connections on its own thread until destroyed; a pipe wakes it for the stop.
class SingleInstance::Listener {
public:
    Listener(int listenFd, std::function<void()> onShow, ControlHandler onControl, PeerCheck peerCheck)
        : listen_fd_(listenFd),
          on_show_(std::move(onShow)),
          on_control_(std::move(onControl)),
          peer_check_(std::move(peerCheck)) {
        // If the pipe cannot be made, both ends are -1, and Run then polls the listening socket
        // alone.
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { Run(); });
    }
    ~Listener() {
        if (wake_[1] >= 0) {
            // One byte on the pipe wakes the poll in Run, which sees fds[1] active and returns, so
            // the join below completes.
            char stop = 's';
            [[maybe_unused]] ssize_t n = ::write(wake_[1], &stop, 1);
        }
        thread_.join();
        // Descriptors are closed only after the join, so the thread never polls a closed one.
        for (int fd : {wake_[0], wake_[1], listen_fd_}) {
            if (fd >= 0) ::close(fd);
        }
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    void Run() {
        for (;;) {
            pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            int ready = ::poll(fds, wake_[0] >= 0 ? 2 : 1, -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Any event on the wake pipe stops the loop, even while a connection is waiting.
            if (fds[1].revents != 0) return;
            // Events on the listening socket without POLLIN, such as an error flag, just loop
            // again.
            if ((fds[0].revents & POLLIN) == 0) continue;
            UniqueFd client(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
            // Serve runs on this thread, so a slow client holds back the next one for up to
            // kRequestReadTimeoutMs; the UniqueFd closes the connection once Serve returns.
            if (client.get() >= 0) Serve(client.get());
        }
    }

    // One connection: a "show" line or one control frame. Whatever else arrives is refused, and nothing
    // a peer sends reaches the program before its identity was checked.
    void Serve(int fd) {
        const std::optional<Peer> peer = PeerOf(fd);
        if (!peer || !peer_check_(*peer)) {
            SendAll(fd, EncodeControlAnswer(Refusal("refused: the program answers only its own user")));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestReadTimeoutMs);
        std::string head;
        // First exactly as many bytes as "show\n" has are read. If they differ from it, they are
        // the start of a control header, and the next read fetches only its remainder.
        if (!ReadExactly(fd, head, kShowRequest.size(), deadline)) return;
        if (head == kShowRequest) {
            on_show_();
            return;
        }
        if (!ReadExactly(fd, head, kControlHeaderSize - head.size(), deadline)) return;
        std::size_t payload_size = 0;
        switch (CheckControlHeader(head, payload_size)) {
            case FrameHeaderCheck::Ok: break;
            // A wrong magic closes the connection with no answer, unlike the other refusals.
            case FrameHeaderCheck::WrongMagic: return;
            case FrameHeaderCheck::WrongVersion:
                SendAll(fd, EncodeControlAnswer(Refusal("refused: the request speaks another version; "
                                                        "tastrelctl and the program must be of the same release")));
                return;
            case FrameHeaderCheck::TooLarge:
                SendAll(fd, EncodeControlAnswer(Refusal("refused: the request is too large")));
                return;
        }
        std::string payload;
        if (!ReadExactly(fd, payload, payload_size, deadline)) return;
        const std::optional<std::vector<std::string>> args = DecodeControlRequest(payload);
        if (!args) {
            SendAll(fd, EncodeControlAnswer(Refusal("refused: the request is malformed")));
            return;
        }
        if (!on_control_) {
            SendAll(fd, EncodeControlAnswer(Refusal("refused: this program takes no control requests")));
            return;
        }
        // The handler runs on the listener thread, and its answer is framed and sent back.
        SendAll(fd, EncodeControlAnswer(on_control_(*args)));
    }

    int listen_fd_;
    int wake_[2] = {-1, -1};
    std::function<void()> on_show_;
    ControlHandler on_control_;
    PeerCheck peer_check_;
    std::thread thread_;
};

// Nothing is opened here; Acquire and StartListening do that.
SingleInstance::SingleInstance(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    // The listener is stopped first, which also closes the listening socket, before its file is
    // removed.
    listener_.reset();
    // Only the lock owner removes the socket file, since otherwise the path belongs to the copy
    // that is running.
    if (owns_lock_) ::unlink(SocketPath().c_str());
    // The lock file itself stays: removing it while another copy opens it would let two copies run.
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string SingleInstance::LockPath() const { return folder_ + "/" + name_ + ".lock"; }
std::string SingleInstance::SocketPath() const { return folder_ + "/" + name_ + ".socket"; }

std::string SingleInstance::RuntimeFolder(const std::string& name) {
    // An absolute XDG_RUNTIME_DIR is used as it is. Otherwise uid 1000 with name "Tastrel" gives
    // "/tmp/Tastrel-runtime-1000".
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return runtime;
    const uid_t uid = ::getuid();
    std::string folder = "/tmp/" + name + "-runtime-" + std::to_string(uid);
    ::mkdir(folder.c_str(), 0700);
    // Only a folder that is ours and closed to everyone else is safe to keep a lock and socket in.
    struct stat st {};
    // lstat makes a symlink fail S_ISDIR. An empty result tells the caller there is no usable
    // folder.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

SingleInstance::Result SingleInstance::Acquire() {
    // With no folder no lock can be taken, so the program runs as the first copy but with
    // owns_lock_ false, and StartListening later refuses.
    if (folder_.empty()) return Result::First;
    lock_fd_ = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file that cannot be opened also counts as First without the lock.
    if (lock_fd_ < 0) return Result::First;
    while (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // EWOULDBLOCK means another process holds the lock.
        if (errno == EWOULDBLOCK) return Result::AlreadyRunning;
        return Result::First;
    }
    // The lock lasts while lock_fd_ stays open, which is until the destructor closes it.
    owns_lock_ = true;
    return Result::First;
}

bool SingleInstance::StartListening(std::function<void()> onShow, ControlHandler onControl) {
    // The socket needs the lock, and a second call while already listening fails.
    if (!owns_lock_ || listener_) return false;
    std::optional<sockaddr_un> address = SocketAddress(SocketPath());
    if (!address) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // We hold the lock, so a socket file left here belongs to a copy that is gone.
    ::unlink(SocketPath().c_str());
    // The folder is private already; the socket file is closed to others as well, whatever the umask.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(SocketPath().c_str(), 0600) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    // A peer check set on the instance wins; otherwise only peers with this process's uid are
    // served.
    PeerCheck check = peer_check_;
    if (!check) check = [uid = ::getuid()](const Peer& peer) { return peer.uid == uid; };
    listener_ = std::make_unique<Listener>(fd, std::move(onShow), std::move(onControl), std::move(check));
    return true;
}

void SingleInstance::StopListening() { listener_.reset(); }

bool SingleInstance::RequestShow(const std::string& folder, const std::string& name, Sleeper& sleeper, int timeoutMs) {
    std::optional<sockaddr_un> address = SocketAddress(folder + "/" + name + ".socket");
    if (!address) return false;
    // ENOENT and ECONNREFUSED are retried because the first copy may still be starting. With
    // timeoutMs 500 the attempts come at waited 0, 50, ... 500: eleven tries with ten pauses.
    for (int waited = 0;; waited += kRetryPauseMs) {
        UniqueFd socket = NewSocket();
        if (socket.get() < 0) return false;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            // True means the bytes went out, not that the window was shown.
            return SendAll(socket.get(), kShowRequest);
        }
        if ((errno != ECONNREFUSED && errno != ENOENT) || waited >= timeoutMs) return false;
        sleeper.SleepMs(kRetryPauseMs);
    }
}

SingleInstance::ControlResult SingleInstance::SendControlRequest(const std::string& folder, const std::string& name,
                                                                 const std::vector<std::string>& args, int timeoutMs,
                                                                 ControlAnswer& answer) {
    std::optional<sockaddr_un> address = SocketAddress(folder + "/" + name + ".socket");
    if (!address) return ControlResult::NotRunning;
    UniqueFd socket = NewSocket();
    if (socket.get() < 0) return ControlResult::Failed;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // A missing socket or nobody accepting means no running copy; any other connect error is a
        // failure.
        return (errno == ECONNREFUSED || errno == ENOENT) ? ControlResult::NotRunning : ControlResult::Failed;
    }
    // A program that refuses the caller answers before reading and closes, so the request may not all go
    // out; the answer still waits to be read.
    (void)SendAll(socket.get(), EncodeControlRequest(args));
    // The deadline covers both the header read and the payload read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string header;
    std::size_t payload_size = 0;
    if (!ReadExactly(socket.get(), header, kControlHeaderSize, deadline) ||
        CheckControlHeader(header, payload_size) != FrameHeaderCheck::Ok) {
        return ControlResult::Failed;
    }
    std::string payload;
    if (!ReadExactly(socket.get(), payload, payload_size, deadline)) return ControlResult::Failed;
    std::optional<ControlAnswer> decoded = DecodeControlAnswer(payload);
    if (!decoded) return ControlResult::Failed;
    // answer is written only when the result is Answered.
    answer = std::move(*decoded);
    return ControlResult::Answered;
}

}  // namespace tastrel
