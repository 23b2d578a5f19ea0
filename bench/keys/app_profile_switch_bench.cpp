// Profiles that follow the application in front. How long from the window manager naming another
// window in front (_NET_ACTIVE_WINDOW on the root window) until the linked profile's trigger table is
// in effect: the watcher's wake-up and reads, the switcher's decision over the stored links, the
// active mark written, and the key filter's grabs for the new table. And what the watcher costs
// while the focus stays put: its thread's CPU time and wake-ups per second.
//
//   scripts/with-test-env build/bench-bin/app_profiles_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/keys/app_profile_follower.h"
#include "app/keys/software_macro_engine.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/xtest_virtual_device.h"
#include "bench/support/bench_database.h"
#include "bench/support/bench_desktop.h"

namespace tastrel {
namespace {

const bool kThreadsAllowed = [] { return XInitThreads() != 0; }();

// A hand-chosen profile and a game's, each with a full table.
class ProfilesDatabase : public bench::BenchDatabase {
public:
    ProfilesDatabase() {
        desk = db().AddProfile({0, "Desk", "", 0, 0});
        game = db().AddProfile({0, "Game", "", 0, 0});
        db().SetActiveProfile(desk);
        bench::RemapLettersAndDigits(db(), desk);
        bench::RemapLettersAndDigits(db(), game);
        LinkApplication(db(), game, "BenchGame");
    }

    int desk = 0;
    int game = 0;
};

// Applies as the window does and lets the benchmark's thread know.
class SignallingHost : public AppProfileSwitcher::Host {
public:
    SignallingHost(KeyboardDB& database, SoftwareMacroEngine& engine) : database_(database), engine_(engine) {}

    bool ApplyProfile(int profile_id) override {
        database_.SetActiveProfile(profile_id);
        engine_.LoadTriggerTable(profile_id, 0);
        follower->Switcher().OnProfileInUse(profile_id);
        {
            std::lock_guard lock(mutex_);
            in_use_ = profile_id;
        }
        changed_.notify_all();
        return true;
    }
    bool IsRecordingMacro() const override { return false; }
    bool IsDialogOpen() const override { return false; }

    bool WaitFor(int profile_id) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return in_use_ == profile_id; });
    }

    AppProfileFollower* follower = nullptr;

private:
    KeyboardDB& database_;
    SoftwareMacroEngine& engine_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int in_use_ = 0;
};

void BM_FocusChangeToNewTriggerTable(benchmark::State& state) {
    bench::BenchDesktop desktop;
    if (!desktop.IsOpen()) {
        state.SkipWithError("no display");
        return;
    }
    ProfilesDatabase database;
    VHidev vhidev(std::make_unique<XTestVirtualDeviceFinder>());
    SoftwareMacroEngine engine(vhidev, database.db(), [] { return X11KeyFilter::Open(); },
                               RealSleeper::Instance());
    if (!engine.Start()) {
        state.SkipWithError("no key filter");
        return;
    }
    engine.LoadTriggerTable(database.desk, 0);
    SignallingHost host(database.db(), engine);
    // The window's thread is left out: the watcher's thread hands its news on at once, as the posted
    // message does to an idle window.
    AppProfileFollower* follower_pointer = nullptr;
    AppProfileFollower follower(database.db(), host, true, [&] { follower_pointer->TakeNews(); });
    follower_pointer = &follower;
    host.follower = &follower;
    desktop.Activate(false);
    follower.Start();
    bool game = false;
    for (auto _ : state) {
        game = !game;
        const auto start = std::chrono::steady_clock::now();
        desktop.Activate(game);
        if (!host.WaitFor(game ? database.game : database.desk)) {
            state.SkipWithError("the profile did not follow");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    engine.Shutdown();
}
BENCHMARK(BM_FocusChangeToNewTriggerTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// The watcher's thread by its name, and what the kernel counted for it.
struct ThreadCounts {
    bool found = false;
    double cpu_ns = 0;
    double wakeups = 0;
};

ThreadCounts WatcherThreadCounts() {
    ThreadCounts counts;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "active window") continue;
        counts.found = true;
        std::ifstream schedstat(task.path() / "schedstat");
        schedstat >> counts.cpu_ns;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) counts.wakeups = std::stod(line.substr(24));
        }
    }
    return counts;
}

void BM_WatcherIdle(benchmark::State& state) {
    bench::BenchDesktop desktop;
    if (!desktop.IsOpen()) {
        state.SkipWithError("no display");
        return;
    }
    desktop.Activate(true);
    auto watcher = X11ActiveWindowWatcher::Start([](const WindowApplication&) {});
    // Past the first read of the window in front.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const ThreadCounts before = WatcherThreadCounts();
    if (!before.found) {
        state.SkipWithError("no watcher thread");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        seconds += 1;
    }
    const ThreadCounts after = WatcherThreadCounts();
    state.counters["cpu_ns_per_s"] = (after.cpu_ns - before.cpu_ns) / seconds;
    state.counters["wakeups_per_s"] = (after.wakeups - before.wakeups) / seconds;
}
BENCHMARK(BM_WatcherIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tastrel
