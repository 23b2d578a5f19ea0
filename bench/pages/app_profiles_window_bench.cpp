// Profiles that follow the application in front, in the whole main window (the page tests' window:
// off-screen display, real worker thread, real database, the X11 key filter of the test desktop): from
// the window manager naming another window in front until the window has switched the profile in the
// list, the database and the key filter's trigger table. On top of the engine's own path
// (app_profiles_bench), this counts the watcher's message to the window and the profile list's switch.
// The window is idle when the focus changes: the job that sends each profile ends before the next one.
//
//   scripts/with-test-env build/bench-bin/app_profiles_window_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include <benchmark/benchmark.h>

#include "tests/app/pages/x11_page_fixture.h"
// After the fixture (gtest): Xlib's macros would break its headers.
#include <chrono>

#include "app/store/app_links.h"
#include "bench/support/bench_desktop.h"

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The page tests' window with the desktop's own key filter, held open for a benchmark.
class FollowingWindow : public X11PageTest {
public:
    void TestBody() override {}

    // The first profile is chosen by hand; the second, linked to the game, remaps letters and digits.
    void OpenWithGameProfile() {
        OpenConnected();
        ShowPage(kNavKeyAssignment);
        const std::vector<ProfileRecord> profiles = database.GetProfiles();
        desk = profiles[0].id;
        game = profiles[1].id;
        bench::RemapLettersAndDigits(database, game);
        LinkApplication(database, game, "BenchGame");
    }
    // Delivers the window's messages until the profile is active; false after five seconds.
    bool WaitForActive(int profile_id) {
        const Clock::time_point give_up = Clock::now() + std::chrono::seconds(5);
        while (database.GetActiveProfile() != profile_id) {
            if (Clock::now() > give_up) return false;
            ui.Pump();
        }
        return true;
    }
    void Settle() { SettleJobs(); }

    int desk = 0;
    int game = 0;
};

void BM_FocusChangeToSwitchInTheWindow(benchmark::State& state) {
    bench::BenchDesktop desktop;
    if (!desktop.IsOpen()) {
        state.SkipWithError("no display");
        return;
    }
    desktop.Activate(false);
    FollowingWindow window;
    window.OpenWithGameProfile();
    window.Settle();
    bool game = false;
    for (auto _ : state) {
        game = !game;
        const Clock::time_point start = Clock::now();
        desktop.Activate(game);
        if (!window.WaitForActive(game ? window.game : window.desk)) {
            state.SkipWithError("the profile did not follow");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        window.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FocusChangeToSwitchInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace tastrel::testing
