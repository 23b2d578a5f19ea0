// One repaint of a 400 x 600 panel holding 60 check boxes (about 2000 pixels of content), with the
// content at the top (children draw straight into the window) and scrolled (children draw into
// the panel's content surface, which is then copied into the window), and one wheel notch followed
// by the repaint it causes.

#include <benchmark/benchmark.h>

#include <string>

#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mpanel.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

constexpr int kChecks = 60;
constexpr int kRowHeight = 34;

struct Scene {
    testing::HeadlessUi ui;
    testing::RecordingDialog* dialog = nullptr;
    MPanel* panel = nullptr;

    Scene() {
        ui.WriteSkin("bench_check.png", 18, 18,
                     {Argb(0xFF20262E), Argb(0xFF2C343E), Argb(0xFF1A2027), Argb(0xFF30343A), Argb(0xFF2A9BA5),
                      Argb(0xFF33B5C0), Argb(0xFF238A93), Argb(0xFF3A5A5E)});
        dialog = &ui.OpenDialog({0, 0, 800, 700}, [this](testing::RecordingDialog& d, CRect) {
            panel = new MPanel(&d, 10, CRect(20, 20, 420, 620));
            panel->SetManager(&d.GetPaintManager());
            d.GetPaintManager().AppendControl(panel, kControlList);
            for (int i = 0; i < kChecks; ++i) {
                const CRect rect(30, 30 + i * kRowHeight, 400, 30 + i * kRowHeight + 24);
                auto* check = dynamic_cast<CCheckButton*>(
                    panel->CreateControl("CCheckButton", UINT(100 + i), rect, ("Setting " + std::to_string(i + 1)).c_str()));
                check->SetImage("bench_check.png", CCheckButton::kStateCount);
                check->SetCheck(i % 3 == 0);
            }
            panel->SetVirtualHeight(kChecks * kRowHeight + 20);
        });
    }

    const Surface& Repaint() {
        PaintManager& pm = dialog->GetPaintManager();
        return pm.Compose(panel->GetRect());
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_RepaintPanelAtTop(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.panel->GetScrollVertical()->SetScrollCurrentPos(0);
    scene.Repaint();
    for (auto _ : state) benchmark::DoNotOptimize(scene.Repaint().Pixels());
}
BENCHMARK(BM_RepaintPanelAtTop)->Unit(benchmark::kMicrosecond);

void BM_RepaintPanelScrolled(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.panel->GetScrollVertical()->SetScrollCurrentPos(700);
    scene.Repaint();
    for (auto _ : state) benchmark::DoNotOptimize(scene.Repaint().Pixels());
}
BENCHMARK(BM_RepaintPanelScrolled)->Unit(benchmark::kMicrosecond);

// A notch drops the cached looks of the panel's children (their background moved), so each one
// renders its eight states again on the next repaint.
void BM_WheelNotchAndRepaint(benchmark::State& state) {
    Scene& scene = TheScene();
    const CPoint inside = scene.panel->GetRect().CenterPoint();
    int direction = 1;
    for (auto _ : state) {
        if (scene.panel->OnControlScroll(1, UINT(direction), inside) == 0) break;
        const int pos = scene.panel->GetScrollVertical()->GetScrollCurrentPos();
        if (pos == 0 || pos == scene.panel->GetScrollVertical()->GetScrollMaxRange()) direction ^= 1;
        benchmark::DoNotOptimize(scene.Repaint().Pixels());
    }
}
BENCHMARK(BM_WheelNotchAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvi
