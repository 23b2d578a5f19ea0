/*
 * Waits on the X display connection's file descriptor and an eventfd together with one poll().
 * Attach must succeed before Wait is useful. Wake bumps the eventfd counter from any thread, and
 * Wait drains that counter so one wake-up is not seen twice.
 */
#include "quorviui/os/display_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace quorvi {

// Non-blocking, so the drain loop in Wait stops once the counter is empty instead of blocking.
DisplayWait::DisplayWait() : wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

DisplayWait::~DisplayWait() {
    if (wake_fd_ >= 0) close(wake_fd_);
}

bool DisplayWait::Attach(SDL_Window* window) {
    // Repeated calls keep the first connection.
    if (display_fd_ >= 0) return true;
    if (!window || wake_fd_ < 0) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        display_fd_ = ConnectionNumber(info.info.x11.display);
    }
#endif
    return display_fd_ >= 0;
}

bool DisplayWait::Wait(int timeout_ms) {
    // Events another call already read into the connection's queue would never wake the poll.
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ && XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0) return true;
#endif
    // Events SDL already holds in its own queue, such as pushed ones, also count as ready without
    // polling.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    pollfd fds[2] = {{display_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    // A timeout and a poll error both give false.
    if (ready <= 0) return false;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count;
        while (read(wake_fd_, &count, sizeof count) > 0) {
        }
    }
    return true;
}

void DisplayWait::Wake() {
    if (wake_fd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter already means a pending wake-up; nothing is lost when the write fails.
    [[maybe_unused]] const auto written = write(wake_fd_, &one, sizeof one);
}

}  // namespace quorvi
