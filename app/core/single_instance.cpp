#include "app/core/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "app/xml/unique_fd.h"

namespace tastrel {
namespace {

constexpr std::string_view kShowRequest = "show\n";
constexpr int kRetryPauseMs = 50;
constexpr int kRequestReadTimeoutMs = 1000;

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A fresh Unix stream socket.
UniqueFd NewSocket() { return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads what one client sends, up to the first line end or a few bytes, waiting at most a second
// so a client that says nothing cannot hold the listener.
std::string ReadRequest(int fd) {
    std::string request;
    char buffer[16];
    while (request.size() < kShowRequest.size()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kRequestReadTimeoutMs) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
        if (request.find('\n') != std::string::npos) break;
    }
    return request;
}

}  // namespace

// Accepts connections on its own thread until destroyed; a pipe wakes it for the stop.
class SingleInstance::Listener {
public:
    Listener(int listenFd, std::function<void()> onShow) : listen_fd_(listenFd), on_show_(std::move(onShow)) {
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { Run(); });
    }
    ~Listener() {
        if (wake_[1] >= 0) {
            char stop = 's';
            [[maybe_unused]] ssize_t n = ::write(wake_[1], &stop, 1);
        }
        thread_.join();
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
            if (fds[1].revents != 0) return;
            if ((fds[0].revents & POLLIN) == 0) continue;
            UniqueFd client(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC));
            if (client.get() < 0) continue;
            if (ReadRequest(client.get()) == kShowRequest) on_show_();
        }
    }

    int listen_fd_;
    int wake_[2] = {-1, -1};
    std::function<void()> on_show_;
    std::thread thread_;
};

SingleInstance::SingleInstance(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    listener_.reset();
    if (owns_lock_) ::unlink(SocketPath().c_str());
    // The lock file itself stays: removing it while another copy opens it would let two copies run.
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string SingleInstance::LockPath() const { return folder_ + "/" + name_ + ".lock"; }
std::string SingleInstance::SocketPath() const { return folder_ + "/" + name_ + ".socket"; }

std::string SingleInstance::RuntimeFolder(const std::string& name) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return runtime;
    const uid_t uid = ::getuid();
    std::string folder = "/tmp/" + name + "-runtime-" + std::to_string(uid);
    ::mkdir(folder.c_str(), 0700);
    // Only a folder that is ours and closed to everyone else is safe to keep a lock and socket in.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

SingleInstance::Result SingleInstance::Acquire() {
    if (folder_.empty()) return Result::First;
    lock_fd_ = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd_ < 0) return Result::First;
    while (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return Result::AlreadyRunning;
        return Result::First;
    }
    owns_lock_ = true;
    return Result::First;
}

bool SingleInstance::StartListening(std::function<void()> onShow) {
    if (!owns_lock_ || listener_) return false;
    std::optional<sockaddr_un> address = SocketAddress(SocketPath());
    if (!address) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // We hold the lock, so a socket file left here belongs to a copy that is gone.
    ::unlink(SocketPath().c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    listener_ = std::make_unique<Listener>(fd, std::move(onShow));
    return true;
}

void SingleInstance::StopListening() { listener_.reset(); }

bool SingleInstance::RequestShow(const std::string& folder, const std::string& name, Sleeper& sleeper, int timeoutMs) {
    std::optional<sockaddr_un> address = SocketAddress(folder + "/" + name + ".socket");
    if (!address) return false;
    for (int waited = 0;; waited += kRetryPauseMs) {
        UniqueFd socket = NewSocket();
        if (socket.get() < 0) return false;
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            return SendAll(socket.get(), kShowRequest);
        }
        if ((errno != ECONNREFUSED && errno != ENOENT) || waited >= timeoutMs) return false;
        sleeper.SleepMs(kRetryPauseMs);
    }
}

}  // namespace tastrel
