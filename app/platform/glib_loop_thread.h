#pragma once
// A thread that runs a GLib main loop on a context of its own. The tray icon keeps all its D-Bus
// objects on such a thread, so the bus is served while the UI thread is busy or blocked in a modal
// loop, and no UI code ever runs there.

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tastrel {

class GlibLoopThread {
public:
    GlibLoopThread();
    // Stops the loop, runs what was already queued on the context, and joins the thread.
    ~GlibLoopThread();
    GlibLoopThread(const GlibLoopThread&) = delete;
    GlibLoopThread& operator=(const GlibLoopThread&) = delete;

    // The context is the thread's default context, so GIO objects created in Invoke dispatch here.
    GMainContext* Context() const { return context_; }

    // Runs `work` on the loop thread and returns when it has run. Called on the loop thread itself
    // (from a D-Bus handler, say) it runs at once instead of waiting for itself.
    void Invoke(const std::function<void()>& work);

    bool IsLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct PendingWork;

    void Run();
    static gboolean RunQueuedWork(gpointer self);

    GMainContext* context_;
    GMainLoop* loop_;
    std::mutex queue_mutex_;
    std::deque<PendingWork*> queue_;  // one entry per source attached, run in order
    std::thread thread_;
};

}  // namespace tastrel
