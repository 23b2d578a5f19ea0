#pragma once
// Sleeping until the display connection has something to read, another thread wakes the loop, or
// a deadline passes, with one poll() and nothing else: an idle window woken by its animation tick
// costs one system call per tick instead of SDL's rounds of reads on the connection. Only for
// display connections that are a file descriptor (X11); elsewhere the loop waits through SDL.

#include <atomic>

struct SDL_Window;

namespace quorvi {

class DisplayWait {
public:
    DisplayWait();
    ~DisplayWait();
    DisplayWait(const DisplayWait&) = delete;
    DisplayWait& operator=(const DisplayWait&) = delete;

    // Learns the display connection from a window; false when it cannot be waited on directly.
    bool Attach(SDL_Window* window);
    bool IsAttached() const { return display_fd_ >= 0; }
    // Waits up to `timeout_ms` (-1 = no limit); true when the display or a wake-up is ready, or
    // events are already queued (read from the connection by a call in between, or pushed).
    bool Wait(int timeout_ms);
    // Safe from any thread.
    void Wake();

private:
    void* display_ = nullptr;  // the X display connection
    int display_fd_ = -1;
    int wake_fd_ = -1;
};

}  // namespace quorvi
