#include "app/platform/glib_loop_thread.h"

namespace tastrel {

// One Invoke waiting for its work to run.
struct GlibLoopThread::PendingWork {
    const std::function<void()>* work;
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
};

GlibLoopThread::GlibLoopThread()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)), thread_([this] { Run(); }) {}

GlibLoopThread::~GlibLoopThread() {
    // The quit goes through the context: a quit before the loop is running would be forgotten when
    // it starts.
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    g_source_attach(source, context_);
    g_source_unref(source);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void GlibLoopThread::Run() {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    // Replies and cancellations still queued belong to objects already torn down by their owners;
    // letting them run now frees what they carry instead of leaking it with the context.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
}

void GlibLoopThread::Invoke(const std::function<void()>& work) {
    if (IsLoopThread()) {
        work();
        return;
    }
    PendingWork pending;
    pending.work = &work;
    // The work travels through our own queue and locks; the GLib source only wakes the loop. That
    // keeps the hand-over (and the caller's data it carries) visible to thread checkers.
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        queue_.push_back(&pending);
    }
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, RunQueuedWork, this, nullptr);
    g_source_attach(source, context_);
    g_source_unref(source);
    std::unique_lock<std::mutex> lock(pending.mutex);
    pending.done_changed.wait(lock, [&] { return pending.done; });
}

gboolean GlibLoopThread::RunQueuedWork(gpointer self) {
    auto* thread = static_cast<GlibLoopThread*>(self);
    PendingWork* pending = nullptr;
    {
        std::lock_guard<std::mutex> lock(thread->queue_mutex_);
        if (thread->queue_.empty()) return G_SOURCE_REMOVE;
        pending = thread->queue_.front();
        thread->queue_.pop_front();
    }
    (*pending->work)();
    // Notified before the mutex is let go: the caller destroys the condition variable as soon as it
    // can see `done`.
    std::lock_guard<std::mutex> lock(pending->mutex);
    pending->done = true;
    pending->done_changed.notify_one();
    return G_SOURCE_REMOVE;
}

}  // namespace tastrel
