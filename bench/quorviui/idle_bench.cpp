// CPU cost of an idle dialog: the real window system and loop in real time, with a few registered
// controls that do not change their look. With the controls asking for the 10 ms animation tick
// ("Animating"), the loop must sleep between ticks rather than poll; with nothing asking ("Still"),
// the tick pauses and the loop must not wake at all. Reports the share of one core used as
// "cpu_percent" and the process's voluntary context switches a second ("wakeups_per_second").
// Run it under the test environment (scripts/with-test-env) so SDL uses the X server.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "quorviui/core/manager.h"
#include "quorviui/core/mcontrol.h"
#include "quorviui/core/mdialog.h"
#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

class QuietControl : public MControl {
public:
    using MControl::MControl;
    void DrawControl(DrawContext& dc, CRect) override { dc.FillRect(m_rect, Argb(0xFF404040)); }
    BOOL OnControlTimer() override {
        ++steps;
        return 0;
    }
    long steps = 0;
};

struct Usage {
    double cpu_seconds;
    long wakeups;
};

Usage ProcessUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_nvcsw};
}

void RunIdleDialog(benchmark::State& state, bool animating) {
    const std::uint64_t seconds = std::uint64_t(state.range(0));
    Manager::InitGdiplus();
    WindowSystem& ws = WindowSystem::Instance();
    MDialog dialog;
    dialog.Create(0, "Idle", 0x96020000, 0, CRect(0, 0, 1280, 720));
    std::vector<QuietControl*> controls;
    for (int i = 0; i < 8; ++i) {
        auto* control = new QuietControl(&dialog, UINT(i + 1), CRect(CPoint(10 + 60 * i, 10), CSize(50, 30)));
        control->SetManager(&dialog.GetPaintManager());
        dialog.GetPaintManager().AppendControl(control, 1);
        control->SetRunTimer(animating ? 1 : 0);
        control->AddMTimer();
        controls.push_back(control);
    }
    dialog.SetMTimer(10);
    // Let the first paints settle before measuring.
    MSG msg;
    const std::uint64_t settle = ws.NowMs() + 500;
    while (ws.NowMs() < settle)
        if (ws.GetMessageUntil(msg, settle)) ws.DispatchMessage(msg);
    double cpu = 0, wall = 0;
    long wakeups = 0;
    for (auto _ : state) {
        const Usage before = ProcessUsage();
        const auto wall_before = std::chrono::steady_clock::now();
        const std::uint64_t until = ws.NowMs() + seconds * 1000;
        while (ws.NowMs() < until)
            if (ws.GetMessageUntil(msg, until)) ws.DispatchMessage(msg);
        const Usage after = ProcessUsage();
        cpu = after.cpu_seconds - before.cpu_seconds;
        wakeups = after.wakeups - before.wakeups;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wakeups_per_second"] = double(wakeups) / wall;
    state.counters["ticks_per_second"] = double(controls[0]->steps) / (wall + 0.5);
    state.counters["presents"] = double(ws.GetPresentCount(dialog.GetSafeHwnd()));
}

void BM_IdleDialogAnimating(benchmark::State& state) { RunIdleDialog(state, true); }
void BM_IdleDialogStill(benchmark::State& state) { RunIdleDialog(state, false); }
BENCHMARK(BM_IdleDialogAnimating)->Arg(15)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_IdleDialogStill)->Arg(15)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace quorvi
