// How long a remapped key takes inside the program: from its key notification reaching the key handler
// to the 64-byte write of the virtual device, with the device check the handler runs first. Three views:
// the write kept in memory (the program's own share), the write going out as XTest input to a real X
// server (with $DISPLAY), and the whole path from the filter's notification through the key monitor's
// thread to the write.
//
//   scripts/with-test-env build/bench-bin/keys_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true   (one command line)

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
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

// A database with the one remapped key, in a fresh folder.
class RemapDatabase : public bench::BenchDatabase {
public:
    RemapDatabase() {
        KeyAssignmentRecord row;
        row.profile = 1;
        row.key_code = kRemappedKey;
        row.macro_type = kAssignmentKey;
        row.macro_value = kMappedUsage;
        db().SetKeyAssignment(row);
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

const bool kThreadsReady = (XInitThreads(), true);

}  // namespace
}  // namespace tastrel
