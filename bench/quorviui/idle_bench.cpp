// CPU cost of an idle dialog: the real window system and loop in real time, the 10 ms animation
// tick running and stepping a few registered controls that do not change their look. The loop
// must sleep between ticks rather than poll. Reports the share of one core used as "cpu_percent".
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

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleDialogWithTick(benchmark::State& state) {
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
        control->SetRunTimer(1);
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
    for (auto _ : state) {
        const double cpu_before = CpuSeconds();
        const auto wall_before = std::chrono::steady_clock::now();
        const std::uint64_t until = ws.NowMs() + seconds * 1000;
        while (ws.NowMs() < until)
            if (ws.GetMessageUntil(msg, until)) ws.DispatchMessage(msg);
        cpu = CpuSeconds() - cpu_before;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["ticks_per_second"] = double(controls[0]->steps) / (wall + 0.5);
    state.counters["presents"] = double(ws.GetPresentCount(dialog.GetSafeHwnd()));
}
BENCHMARK(BM_IdleDialogWithTick)->Arg(15)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace quorvi
