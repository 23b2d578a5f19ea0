#pragma once
// A connection to the X server for one of our backends (key filter, virtual keyboard, recording hook,
// clipboard, key names, the watcher of the window in front). Each backend owns its own connection and
// uses it from its own thread (or under its own lock), which is why main() calls XInitThreads before
// anything else.
//
// Xlib's default error handler ends the process on any protocol error. Errors on our connections are
// expected now and then (a keyboard unplugged between listing devices and grabbing its keys, a
// clipboard requestor that closed its window), so they are recorded here instead; errors of other
// connections in the process still reach the handler that was installed before ours.

#include <memory>
#include <string>

// Xlib's own declaration; its header (with its many macros) stays out of ours.
typedef struct _XDisplay Display;

namespace tastrel {

class X11Connection {
public:
    // Opens the display named by $DISPLAY; IsOpen() tells whether that worked.
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    Display* Get() const { return display_; }
    unsigned long Root() const;
    std::string Name() const;

    // Waits until the server sent something or the wake-up pipe was written to, at most timeout_ms
    // (negative: no limit). Returns true when the wake-up pipe was written to; the pipe is drained.
    bool WaitForEventsOrWake(int timeout_ms);
    // Safe from any thread: makes a WaitForEventsOrWake on the connection's thread return.
    void Wake();

    // Runs XSync and returns the error code of the first protocol error since the last call (0: none).
    int SyncAndTakeError();

private:
    Display* display_ = nullptr;
    int wake_pipe_[2] = {-1, -1};
};

}  // namespace tastrel
