// The program's share of one core while the lighting page shows the music mode on the older keyboard by
// cable and a tone plays into the test desktop's sound server: the music picture renders, the worker
// streams every frame to the emulated keyboard and the window takes the frames into its view. Measured
// over 30 s with the window shown, and over 30 s with it hidden (the picture rests, nothing streams).
// The window's messages are taken every 16 ms, as a display's frame would wake the program.
//
//   scripts/with-test-env build/bench-bin/live_lighting_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "tests/app/lighting/tone_player.h"
#include "tests/app/pages/lighting_page_fixture.h"

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMeasured = std::chrono::seconds(30);
constexpr auto kFrame = std::chrono::milliseconds(16);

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
    double MeasureCpuPercent() {
        const double cpu_start = CpuSeconds();
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < kMeasured) {
            ui.Pump();
            std::this_thread::sleep_for(kFrame);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        return 100.0 * (CpuSeconds() - cpu_start) / wall;
    }
};

void Measure(benchmark::State& state, bool shown) {
    LiveBench bench;
    if (!bench.OpenMusic()) {
        state.SkipWithError("the music picture did not start");
        return;
    }
    TonePlayer tone("tastrel_null", 440, 0.8);
    if (!tone.Playing()) {
        state.SkipWithError("no tone");
        return;
    }
    bench.ShowWindow(shown);
    for (auto _ : state) {
        const int frames = bench.StreamedFrames();
        state.counters["cpu_percent"] = bench.MeasureCpuPercent();
        state.counters["frames_per_s"] = double(bench.StreamedFrames() - frames) / double(kMeasured.count());
    }
}

void BM_MusicModeWindowShown(benchmark::State& state) { Measure(state, true); }
void BM_MusicModeWindowHidden(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_MusicModeWindowShown)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MusicModeWindowHidden)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tastrel::testing
