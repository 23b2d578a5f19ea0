// How long a remapped key takes inside the program: from its key notification reaching the key handler
// to the 64-byte write of the virtual device, with the device check the handler runs first. Four views:
// the write kept in memory (the program's own share), the write going out as XTest input to a real X
// server (with $DISPLAY), the whole path from the filter's notification through the key monitor's
// thread to the write, and that path out to the X server with a full layer of 64 assignments loaded and
// the main window's share in the chain (its proxy and the action sink).
//
//   scripts/with-test-env build/bench-bin/keys_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true   (one command line)

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "app/keys/assignment_types.h"
#include "app/keys/software_macro_engine.h"
#include "app/keys/trigger_table.h"
#include "app/keys/xtest_virtual_device.h"
#include "bench/support/bench_database.h"

namespace tastrel {
namespace {

constexpr int kRemappedKey = 'A';
constexpr int kMappedUsage = 0x05;

// Counts writes; the benchmark waits on the count for the threaded path.
class CountingDevice final : public VirtualDevice {
public:
    explicit CountingDevice(std::atomic<long>& writes) : writes_(writes) {}
    bool Write(VirtualReport report) override {
        benchmark::DoNotOptimize(report.data());
        writes_.fetch_add(1, std::memory_order_release);
        return true;
    }
    bool IsConnected() const override { return true; }

private:
    std::atomic<long>& writes_;
};

class CountingFinder final : public VirtualDeviceFinder {
public:
    explicit CountingFinder(std::atomic<long>& writes) : writes_(writes) {}
    std::unique_ptr<VirtualDevice> Find() override { return std::make_unique<CountingDevice>(writes_); }

private:
    std::atomic<long>& writes_;
};

// The notifications the benchmark queues, shared by the filter devices the monitor opens.
struct NotificationQueue {
    std::mutex mutex;
    std::condition_variable_any ready;
    std::deque<KeyNotification> queue;

    void Push(const KeyNotification& notification) {
        std::lock_guard lock(mutex);
        queue.push_back(notification);
        ready.notify_one();
    }
};

class QueueFilter final : public HidUsbFilter::FilterDevice {
public:
    explicit QueueFilter(std::shared_ptr<NotificationQueue> queue) : queue_(std::move(queue)) {}

    bool Control(std::uint32_t code, std::span<const std::uint8_t>, std::span<std::uint8_t> output,
                 std::size_t& returned, std::stop_token stop) override {
        returned = 0;
        if (code != HidUsbFilter::kWaitKeyNotification) return true;
        std::unique_lock lock(queue_->mutex);
        if (!queue_->ready.wait(lock, stop, [this] { return !queue_->queue.empty(); })) return false;
        const auto bytes = EncodeKeyNotification(queue_->queue.front());
        queue_->queue.pop_front();
        std::copy(bytes.begin(), bytes.end(), output.begin());
        returned = bytes.size();
        return true;
    }

private:
    std::shared_ptr<NotificationQueue> queue_;
};

// Counts the writes that went through to the device it wraps.
class CountingWrapper final : public VirtualDevice {
public:
    CountingWrapper(std::unique_ptr<VirtualDevice> inner, std::atomic<long>& writes)
        : inner_(std::move(inner)), writes_(writes) {}
    bool Write(VirtualReport report) override {
        const bool written = inner_->Write(report);
        writes_.fetch_add(1, std::memory_order_release);
        return written;
    }
    bool IsConnected() const override { return inner_->IsConnected(); }

private:
    std::unique_ptr<VirtualDevice> inner_;
    std::atomic<long>& writes_;
};

class CountingXTestFinder final : public VirtualDeviceFinder {
public:
    explicit CountingXTestFinder(std::atomic<long>& writes) : writes_(writes) {}
    std::unique_ptr<VirtualDevice> Find() override {
        std::unique_ptr<VirtualDevice> device = XTestVirtualDeviceFinder().Find();
        return device ? std::make_unique<CountingWrapper>(std::move(device), writes_) : nullptr;
    }

private:
    std::atomic<long>& writes_;
};

// The main window's proxy: it wakes the worker on every key event.
struct WindowProxy {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    bool OnKeyEvent(int, int, bool) {
        {
            std::lock_guard lock(mutex);
            woken = true;
        }
        wake.notify_one();
        return false;
    }
};

// A database with the remapped key and, for a full layer, assignments of every kind on other keys, in a
// fresh folder.
class RemapDatabase : public bench::BenchDatabase {
public:
    explicit RemapDatabase(int assignments = 1) {
        KeyAssignmentRecord row;
        row.profile = 1;
        row.key_code = kRemappedKey;
        row.macro_type = kAssignmentKey;
        row.macro_value = kMappedUsage;
        db().SetKeyAssignment(row);
        const int kinds[] = {kAssignmentKey, kAssignmentDisabled, kAssignmentMacro, kAssignmentBuiltinFunction,
                             kAssignmentMouseButton, kAssignmentOpenWebPage};
        for (int i = 1; i < assignments; ++i) {
            row.key_code = 0x100 + i;
            row.macro_type = kinds[i % std::size(kinds)];
            row.macro_value = 1;
            db().SetKeyAssignment(row);
        }
    }
};

// Presses and releases alternate, so every event changes the key map and is written.
void RunHandler(benchmark::State& state, VHidev& vhidev) {
    RemapDatabase database;
    SoftwareMacroEngine engine(vhidev, database.db(), [] { return nullptr; }, RealSleeper::Instance());
    engine.LoadTriggerTable(1, 0);
    bool pressed = true;
    for (auto _ : state) {
        engine.OnKeyEvent(kTriggerEntryKind, kRemappedKey, pressed);
        pressed = !pressed;
    }
    vhidev.ReleaseAll();
}

void BM_RemappedKeyToWrite(benchmark::State& state) {
    std::atomic<long> writes = 0;
    VHidev vhidev(std::make_unique<CountingFinder>(writes));
    RunHandler(state, vhidev);
    state.counters["writes_per_event"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RemappedKeyToWrite);

void BM_RemappedKeyToXTestWrite(benchmark::State& state) {
    VHidev vhidev(std::make_unique<XTestVirtualDeviceFinder>());
    if (!vhidev.FindVirtualDevice()) {
        state.SkipWithError("no X display with XTest");
        return;
    }
    RunHandler(state, vhidev);
}
BENCHMARK(BM_RemappedKeyToXTestWrite);

// From the filter's notification to the write, through the key monitor's thread.
void BM_NotificationToWrite(benchmark::State& state) {
    RemapDatabase database;
    std::atomic<long> writes = 0;
    VHidev vhidev(std::make_unique<CountingFinder>(writes));
    auto notifications = std::make_shared<NotificationQueue>();
    SoftwareMacroEngine engine(
        vhidev, database.db(), [notifications] { return std::make_unique<QueueFilter>(notifications); },
        RealSleeper::Instance());
    engine.Start();
    engine.LoadTriggerTable(1, 0);
    bool pressed = true;
    for (auto _ : state) {
        const long before = writes.load(std::memory_order_acquire);
        const auto start = std::chrono::steady_clock::now();
        notifications->Push({kRemappedKey, kTriggerEntryKind, pressed});
        while (writes.load(std::memory_order_acquire) == before) {
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        pressed = !pressed;
    }
    engine.Shutdown();
}
BENCHMARK(BM_NotificationToWrite)->UseManualTime();

// The whole path out to a real X server with a full layer loaded, as the running program has it.
void BM_NotificationToXTestWrite64Assignments(benchmark::State& state) {
    RemapDatabase database(64);
    std::atomic<long> writes = 0;
    VHidev vhidev(std::make_unique<CountingXTestFinder>(writes));
    if (!vhidev.FindVirtualDevice()) {
        state.SkipWithError("no X display with XTest");
        return;
    }
    auto notifications = std::make_shared<NotificationQueue>();
    SoftwareMacroEngine engine(
        vhidev, database.db(), [notifications] { return std::make_unique<QueueFilter>(notifications); },
        RealSleeper::Instance());
    WindowProxy window;
    engine.SetActionSink([](int, int) {});
    engine.Start();
    engine.Monitor().AddProxy(&window, &WindowProxy::OnKeyEvent);
    engine.LoadTriggerTable(1, 0);
    bool pressed = true;
    for (auto _ : state) {
        const long before = writes.load(std::memory_order_acquire);
        const auto start = std::chrono::steady_clock::now();
        notifications->Push({kRemappedKey, kTriggerEntryKind, pressed});
        while (writes.load(std::memory_order_acquire) == before) {
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        pressed = !pressed;
    }
    engine.Shutdown();
}
BENCHMARK(BM_NotificationToXTestWrite64Assignments)->UseManualTime();

const bool kThreadsReady = (XInitThreads(), true);

}  // namespace
}  // namespace tastrel
