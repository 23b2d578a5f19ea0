// Full repaint of the main-window-sized dialog: 200 button controls drawing a four-state skin
// (nine-grid) with a caption through the control cache. "Cached" copies each button's cached state;
// "Uncached" drops every cache first, so each button renders its four states again.

#include <benchmark/benchmark.h>

#include <string>

#include "quorviui/render/draw_context.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_controls.h"

namespace quorvi {
namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10;

struct Scene {
    testing::HeadlessUi ui;
    testing::RecordingDialog* dialog = nullptr;
    std::vector<testing::SkinButton*> buttons;

    Scene() {
        WriteButtonSkin();
        dialog = &ui.OpenDialog({0, 0, 1280, 720}, [this](testing::RecordingDialog& d, CRect) {
            for (int i = 0; i < kColumns * kRows; ++i) {
                const CRect rect(CPoint(4 + (i % kColumns) * 63, 40 + (i / kColumns) * 64), CSize(58, 30));
                const std::string title = "Key " + std::to_string(i + 1);
                auto* button = new testing::SkinButton(&d, UINT(100 + i), rect, title.c_str());
                button->SetManager(&d.GetPaintManager());
                d.GetPaintManager().AppendControl(button, kControlList);
                button->SetImage("bench_button.png", 4);
                buttons.push_back(button);
            }
        });
    }

    // Four 40 x 30 frames, each a rounded panel with a border, as the program's button skins are.
    void WriteButtonSkin() {
        const Argb fills[4] = {Argb(0xFF2A3440), Argb(0xFF35506A), Argb(0xFF1E2A36), Argb(0xFF3A3A3A)};
        Surface skin(CSize(160, 30));
        DrawContext dc(skin);
        for (int i = 0; i < 4; ++i) {
            dc.FillRoundRect(i * 40 + 0.5, 0.5, 39, 29, 6, Argb(0xFF55A0C8));
            dc.FillRoundRect(i * 40 + 2, 2, 36, 26, 5, fills[i]);
        }
        skin.WritePng(ui.SkinFolder() + "bench_button.png");
    }

    const Surface& Repaint() {
        PaintManager& pm = dialog->GetPaintManager();
        return pm.Compose(pm.GetClientRect());
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_RepaintCached(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Repaint();  // fills every cache once
    for (auto _ : state) benchmark::DoNotOptimize(scene.Repaint().Pixels());
}
BENCHMARK(BM_RepaintCached)->Unit(benchmark::kMillisecond);

void BM_RepaintUncached(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (auto* button : scene.buttons) button->SetUpdate(0);
        benchmark::DoNotOptimize(scene.Repaint().Pixels());
    }
}
BENCHMARK(BM_RepaintUncached)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi
