// One screen-sync capture of the X root window (1920 × 1080 under the test environment's Xvfb): read
// through shared memory (argument 1) or the plain image request (0), shrink to 480 × 270, then to the
// 18 × 6 cells of a 22-column grid. Run under scripts/with-test-env, as `make bench` does.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "app/lighting/screen_light.h"
#include "app/lighting/x11_screen_grabber.h"

namespace tastrel {
namespace {

void BM_ScreenCapture(benchmark::State& state) {
    const bool shared_memory = state.range(0) != 0;
    auto grabber = X11ScreenGrabber::Open(nullptr, shared_memory);
    if (!grabber) {
        state.SkipWithError("no X display");
        return;
    }
    // The capture thread finds no screen of its own and sleeps; captures are made here.
    ScreenLight light([] { return nullptr; });
    light.Start(22, 6);
    for (auto _ : state) {
        if (!light.Capture(*grabber)) {
            state.SkipWithError("capture failed");
            break;
        }
    }
    if (grabber->UsesSharedMemory() != shared_memory) state.SkipWithError("shared memory not available");
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        state.SetLabel(std::to_string(DisplayWidth(display, DefaultScreen(display))) + "x" +
                       std::to_string(DisplayHeight(display, DefaultScreen(display))));
        XCloseDisplay(display);
    }
}
BENCHMARK(BM_ScreenCapture)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tastrel
