#include "app/platform/glib_loop_thread.h"

#include <condition_variable>
#include <mutex>

namespace tastrel {
namespace {

struct PendingWork {
    const std::function<void()>* work;
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
};

gboolean RunPendingWork(gpointer data) {
    auto* pending = static_cast<PendingWork*>(data);
    (*pending->work)();
    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->done = true;
    }
    pending->done_changed.notify_one();
    return G_SOURCE_REMOVE;
}

}  // namespace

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
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, RunPendingWork, &pending, nullptr);
    g_source_attach(source, context_);
    g_source_unref(source);
    std::unique_lock<std::mutex> lock(pending.mutex);
    pending.done_changed.wait(lock, [&] { return pending.done; });
}

}  // namespace tastrel
