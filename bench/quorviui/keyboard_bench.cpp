// The live-colour view (music and screen lighting) repaints at the rate of the colour stream, about
// every 16 ms. One frame: every key of the full-size layout gets a new colour, then the window
// composes the view's rectangle, which rebuilds the view's cached picture once.

#include <benchmark/benchmark.h>

#include "quorviui/keyboard/keyboard_ctrl.h"
#include "tests/quorviui/keyboard/product_keyboard.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

struct Scene {
    testing::HeadlessUi ui;
    testing::RecordingDialog* dialog = nullptr;
    KeyboardCtrl* view = nullptr;
    std::vector<std::uint32_t> codes;

    Scene() {
        dialog = &ui.OpenDialog({0, 0, 1280, 720}, [this](testing::RecordingDialog& d, CRect) {
            view = static_cast<KeyboardCtrl*>(d.CreateControl("KeyboardCtrl", 72, {}, nullptr));
        });
        testing::LoadProductKeyboard(*view, TASTREL_PROGRAM_DIR, "tastrel_k0", ui.SkinFolder());
        view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLiveColors);
        for (const KEY_INFO& key : view->GetKeyItems()) codes.push_back(key.code);
        ui.Pump();
    }
};

void BM_LiveColoursFrame(benchmark::State& state) {
    Scene scene;
    PaintManager& pm = scene.dialog->GetPaintManager();
    const CRect area = scene.view->GetRect();
    std::uint8_t step = 0;
    for (auto _ : state) {
        ++step;
        for (std::size_t i = 0; i < scene.codes.size(); ++i)
            scene.view->SetKeyColor(scene.codes[i], ColorRef::FromRgb(step, std::uint8_t(i), std::uint8_t(255 - step)));
        benchmark::DoNotOptimize(pm.Compose(area).Pixels());
    }
    state.counters["keys"] = double(scene.codes.size());
}
BENCHMARK(BM_LiveColoursFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvi
