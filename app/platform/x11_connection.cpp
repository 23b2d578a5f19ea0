#include "app/platform/x11_connection.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace tastrel {
namespace {

// The first unclaimed error code of each of our connections, and the handler we stand in front of.
struct ErrorRegistry {
    std::mutex mutex;
    std::map<Display*, int> first_error;
    XErrorHandler previous = nullptr;
};

// Never destroyed: connections owned by other process-wide objects (the virtual keyboard's) close
// during the exit's destructors, possibly after this registry's would have run.
ErrorRegistry& Registry() {
    static ErrorRegistry* const registry = new ErrorRegistry;
    return *registry;
}

int RecordError(Display* display, XErrorEvent* event) {
    ErrorRegistry& registry = Registry();
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        auto it = registry.first_error.find(display);
        if (it != registry.first_error.end()) {
            if (it->second == 0) it->second = event->error_code;
            return 0;
        }
        previous = registry.previous;
    }
    return previous ? previous(display, event) : 0;
}

void Register(Display* display) {
    ErrorRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    static std::once_flag installed;
    std::call_once(installed, [&registry] { registry.previous = XSetErrorHandler(RecordError); });
    registry.first_error[display] = 0;
}

void Unregister(Display* display) {
    ErrorRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.first_error.erase(display);
}

int TakeError(Display* display) {
    ErrorRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.first_error.find(display);
    if (it == registry.first_error.end()) return 0;
    const int code = it->second;
    it->second = 0;
    return code;
}

}  // namespace

X11Connection::X11Connection() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    Register(display_);
    if (pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe_[0] = wake_pipe_[1] = -1;
    }
}

X11Connection::~X11Connection() {
    if (display_ != nullptr) {
        // Settle every request first: once unregistered, an error would reach the default handler.
        XSync(display_, False);
        Unregister(display_);
        XCloseDisplay(display_);
    }
    for (int fd : wake_pipe_) {
        if (fd >= 0) close(fd);
    }
}

unsigned long X11Connection::Root() const { return DefaultRootWindow(display_); }

std::string X11Connection::Name() const {
    const char* name = display_ ? DisplayString(display_) : nullptr;
    return name ? name : "";
}

bool X11Connection::WaitForEventsOrWake(int timeout_ms) {
    // Events Xlib already read from the socket wait in its queue, where poll cannot see them.
    if (XPending(display_) > 0) return false;
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    const int count = wake_pipe_[0] >= 0 ? 2 : 1;
    int ready = 0;
    do {
        ready = poll(fds, count, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (count < 2 || !(fds[1].revents & POLLIN)) return false;
    char buffer[64];
    while (read(wake_pipe_[0], buffer, sizeof buffer) > 0) {
    }
    return true;
}

void X11Connection::Wake() {
    if (wake_pipe_[1] < 0) return;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(wake_pipe_[1], &byte, 1);
}

int X11Connection::SyncAndTakeError() {
    XSync(display_, False);
    return TakeError(display_);
}

}  // namespace tastrel
