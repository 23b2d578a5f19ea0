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

#include "tests/app/pages/page_fixture.h"
// After the fixture (gtest): Xlib's macros would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>

#include "app/keys/assignment_types.h"
#include "app/keys/x11_key_filter.h"
#include "app/store/app_links.h"

namespace tastrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The window manager and two applications, on a connection of the benchmark's own.
class BenchDesktop {
public:
    BenchDesktop() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        game_ = MapWindow("benchgame", "BenchGame");
        editor_ = MapWindow("bencheditor", "BenchEditor");
        XSync(display_, False);
    }
    ~BenchDesktop() {
        if (display_ == nullptr) return;
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False));
        XCloseDisplay(display_);
    }
    bool IsOpen() const { return display_ != nullptr; }
    void Activate(bool game) {
        const unsigned long window = game ? game_ : editor_;
        XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&window), 1);
        XFlush(display_);
    }

private:
    ::Window MapWindow(const char* instance, const char* class_name) {
        const ::Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(class_name)};
        XSetClassHint(display_, window, &hint);
        XMapWindow(display_, window);
        return window;
    }

    Display* display_;
    ::Window game_ = 0;
    ::Window editor_ = 0;
};

// The page tests' window with the desktop's real key filter, held open for a benchmark.
class FollowingWindow : public PageTest {
public:
    ~FollowingWindow() override {
        window.reset();
        ui.Pump();
        engines.reset();
    }
    void TestBody() override {}

    HidUsbFilter::Monitor::DeviceOpener KeyFilterOpener() override {
        return [] { return std::unique_ptr<HidUsbFilter::FilterDevice>(X11KeyFilter::Open()); };
    }

    // Profile 1 is chosen by hand; profile 2, linked to the game, remaps letters and digits.
    void OpenWithGameProfile() {
        OpenConnected();
        ShowPage(kNavKeyAssignment);
        const std::vector<ProfileRecord> profiles = database.GetProfiles();
        desk = profiles[0].id;
        game = profiles[1].id;
        for (int key = '0'; key <= 'Z'; ++key) {
            if (key > '9' && key < 'A') continue;
            KeyAssignmentRecord row;
            row.profile = game;
            row.key_code = key;
            row.macro_type = kAssignmentKey;
            row.macro_value = 0x04 + key % 26;
            database.SetKeyAssignment(row);
        }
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
    BenchDesktop desktop;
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
