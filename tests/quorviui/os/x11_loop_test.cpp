// The message loop on a real X server (the test environment's Xvfb), where it sleeps on the display
// connection itself: posts from other threads and timer deadlines must still wake it promptly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

TEST(X11Loop, PostsFromOtherThreadsAndDeadlinesWakeTheSleepingLoop) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    testing::HeadlessUi ui;
    auto& dlg = ui.OpenDialog({0, 0, 200, 100});
    WindowSystem& ws = WindowSystem::Instance();
    ws.SetClock(nullptr);
    const HWND hwnd = dlg.GetSafeHwnd();
    MSG msg;
    while (ws.GetMessageUntil(msg, ws.NowMs() + 50)) ws.DispatchMessage(msg);

    const auto start = std::chrono::steady_clock::now();
    std::thread poster([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WindowSystem::Instance().PostMessage(hwnd, WM_USER + 7, 1, 2);
    });
    bool got = false;
    while (!got && ws.GetMessageUntil(msg, ws.NowMs() + 3000)) got = msg.message == WM_USER + 7;
    const auto waited = std::chrono::steady_clock::now() - start;
    poster.join();
    EXPECT_TRUE(got);
    EXPECT_LT(waited, std::chrono::milliseconds(1000));

    int ticks = 0;
    const UINT tick = ws.AddTickTimer(10, [&ticks](UINT) { ++ticks; });
    const std::uint64_t until = ws.NowMs() + 300;
    while (ws.NowMs() < until)
        if (ws.GetMessageUntil(msg, until)) ws.DispatchMessage(msg);
    ws.RemoveTickTimer(tick);
    EXPECT_GE(ticks, 20);
    EXPECT_LE(ticks, 31);
    ws.SetClock(&ui.Clock());
}

}  // namespace
}  // namespace quorvi
