// How long the lighting page takes inside the program, measured in the whole main window against the
// emulated keyboards (the page tests' window: off-screen display, real worker thread, real database):
//   - a mode chosen in the list, from the click to the last light report of its update at the keyboard;
//   - a paint stroke, from the click on a key to the first report of the colour upload (the stroke is
//     stored and its upload queued before that), and the upload itself, first to last report.
// The protocol's pauses are asked of a sleeper that only notes them: the figures are the program's own
// time, and the pauses the keyboard needs come on top (reported as pause_ms per iteration).
//
//   scripts/with-test-env build/bench-bin/lighting_page_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "app/window/wait_dlg.h"
#include "tests/app/pages/lighting_page_fixture.h"

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The page tests' window, held open for a benchmark instead of a test.
class LightingBench : public LightingPageTest {
public:
    void TestBody() override {}

    void OpenOlderKeyboard() { OpenLighting(kK0); }
    void OpenTriModeKeyboard() { OpenLighting(kK1); }
    quorvi::CPoint ModeRowCentre(int mode) {
        const int row = ModeList().FindItemData(mode);
        ModeList().EnsureVisible(row);
        return ModeList().GetItemRect(row).CenterPoint();
    }
    quorvi::CPoint KeyCentre(std::uint32_t code) {
        for (const quorvi::KEY_INFO& key : View().GetKeyItems()) {
            if (key.code == code) return key.rect.Offset(View().GetPictureOffset() + View().GetRect().TopLeft()).CenterPoint();
        }
        return {};
    }
    // Clicks and returns when the click's wait dialog has ended.
    void Click(quorvi::CPoint point) { ui.Click(*window, point); }
    void Settle() { SettleJobs(); }
    void ClearTrace() { emulator->ClearTrace(); sleeper.Clear(); }
    int PauseMs() const { return sleeper.TotalMs(); }
    // Arrival times of the reports whose second byte is `command` (after the report id).
    std::vector<Clock::time_point> Arrivals(std::uint8_t command, TraceKind kind) const {
        std::vector<Clock::time_point> times;
        for (const TraceEntry& entry : emulator->Trace()) {
            if (entry.kind == kind && entry.bytes.size() > 1 && entry.bytes[1] == command) times.push_back(entry.time);
        }
        return times;
    }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Clicks two modes in turn, each time from the click to the last light report (`command` of `kind`) at
// the keyboard.
void MeasureModeChoice(benchmark::State& state, LightingBench& bench, std::uint8_t command, TraceKind kind) {
    const quorvi::CPoint rows[] = {bench.ModeRowCentre(1), bench.ModeRowCentre(2)};
    int pauses = 0;
    int next = 0;
    for (auto _ : state) {
        bench.ClearTrace();
        const Clock::time_point clicked = Clock::now();
        bench.Click(rows[next ^= 1]);
        const std::vector<Clock::time_point> reports = bench.Arrivals(command, kind);
        if (reports.empty()) {
            state.SkipWithError("no light report reached the keyboard");
            break;
        }
        state.SetIterationTime(Seconds(reports.back() - clicked));
        pauses += bench.PauseMs();
    }
    state.counters["pause_ms"] = benchmark::Counter(pauses, benchmark::Counter::kAvgIterations);
}

// The older keyboard: selecting a mode is one 0x88 output report.
void BM_ModeChosenToLastReport(benchmark::State& state) {
    LightingBench bench;
    bench.OpenOlderKeyboard();
    MeasureModeChoice(state, bench, 0x88, TraceKind::Output);
}
BENCHMARK(BM_ModeChosenToLastReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The tri-mode keyboard by cable: a mode is one paced feature report.
void BM_ModeChosenToLastReportFeatureFamily(benchmark::State& state) {
    LightingBench bench;
    bench.OpenTriModeKeyboard();
    MeasureModeChoice(state, bench, 0xF7, TraceKind::SetFeature);
}
BENCHMARK(BM_ModeChosenToLastReportFeatureFamily)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The older keyboard in its user light mode: a click on a key is stored as the whole set, and the set is
// uploaded in eight chunks. The stroke is measured to the upload's first chunk (the set is stored and the
// upload queued before it), the upload from its first chunk to its last.
void BM_PaintStroke(benchmark::State& state) {
    LightingBench bench;
    bench.OpenOlderKeyboard();
    bench.Click(bench.ModeRowCentre(7));
    bench.Settle();
    const quorvi::CPoint key = bench.KeyCentre(0x41);
    double upload_seconds = 0;
    int pauses = 0;
    for (auto _ : state) {
        bench.ClearTrace();
        const Clock::time_point clicked = Clock::now();
        bench.Click(key);
        const std::vector<Clock::time_point> chunks = bench.Arrivals(0x8B, TraceKind::Output);
        if (chunks.size() != 8) {
            state.SkipWithError("the stroke did not upload eight chunks");
            break;
        }
        state.SetIterationTime(Seconds(chunks.front() - clicked));
        upload_seconds += Seconds(chunks.back() - chunks.front());
        pauses += bench.PauseMs();
    }
    state.counters["upload_ms"] = benchmark::Counter(upload_seconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["pause_ms"] = benchmark::Counter(pauses, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace tastrel::testing
