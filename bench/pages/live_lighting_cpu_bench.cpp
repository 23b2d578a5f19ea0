// The program's share of one core while the lighting page shows the music mode on the older keyboard by
// cable and a tone plays into the test desktop's sound server: the music picture renders, the worker
// streams every frame to the emulated keyboard and the window takes the frames into its view. Measured
// over 30 s with the window shown, and over 30 s with it hidden (the picture rests, nothing streams).
// The window's messages are taken every 16 ms, as a display's frame would wake the program. The tone is
// played by the sound server itself (module-sine), so its making is not counted; the figures are the
// whole process, the test's window pump included, and per thread.
//
//   scripts/with-test-env build/bench-bin/live_lighting_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/lighting/tone_player.h"
#include "tests/app/pages/lighting_page_fixture.h"

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMeasured = std::chrono::seconds(30);
constexpr auto kFrame = std::chrono::milliseconds(16);

// Processor time of each thread of the process by name, in clock ticks.
std::map<std::string, long> TicksByThread() {
    std::map<std::string, long> ticks;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the name in parentheses; utime and stime are the 14th and 15th of the line.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) utime = std::stol(field);
            if (index == 15) stime = std::stol(field);
        }
        ticks[name] += utime + stime;
    }
    return ticks;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class LiveBench : public LightingPageTest {
public:
    void TestBody() override {}

    bool OpenMusic() {
        real_sound = true;
        OpenLighting(kK0);
        ChooseLightMode(*this, 8);
        return engines->MusicPicture().IsActive();
    }
    void ShowWindow(bool shown) {
        window->ShowWindow(shown ? quorvi::SW_SHOW : quorvi::SW_HIDE);
        ui.Pump();
    }
    int StreamedFrames() { return Keyboard(kK0).streamed_frames; }
    // CPU share of one core, in percent, over the measured time.
    double MeasureCpuPercent(benchmark::State& state) {
        const std::map<std::string, long> threads_start = TicksByThread();
        const double cpu_start = CpuSeconds();
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < kMeasured) {
            ui.Pump();
            std::this_thread::sleep_for(kFrame);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double percent = 100.0 * (CpuSeconds() - cpu_start) / wall;
        const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
        for (const auto& [name, ticks] : TicksByThread()) {
            const auto before = threads_start.find(name);
            const long spent = ticks - (before != threads_start.end() ? before->second : 0);
            if (spent > 0) state.counters["cpu_percent " + name] = 100.0 * double(spent) * tick / wall;
        }
        return percent;
    }
};

void Measure(benchmark::State& state, bool shown) {
    LiveBench bench;
    if (!bench.OpenMusic()) {
        state.SkipWithError("the music picture did not start");
        return;
    }
    const std::string tone = Pactl("load-module module-sine sink=tastrel_null frequency=1000");
    if (tone.empty()) {
        state.SkipWithError("the sound server plays no tone");
        return;
    }
    bench.ShowWindow(shown);
    for (auto _ : state) {
        const int frames = bench.StreamedFrames();
        state.counters["cpu_percent"] = bench.MeasureCpuPercent(state);
        state.counters["frames_per_s"] = double(bench.StreamedFrames() - frames) / double(kMeasured.count());
    }
    Pactl("unload-module " + tone);
}

void BM_MusicModeWindowShown(benchmark::State& state) { Measure(state, true); }
void BM_MusicModeWindowHidden(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_MusicModeWindowShown)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MusicModeWindowHidden)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tastrel::testing
