// The calls another thread may make on the window system (post, send, invalidate, ask whether a
// window exists) while the UI thread moves the pointer, resizes windows and destroys them. These
// tests are run under ThreadSanitizer: a shared field read without the lock fails them there.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "quorviui/core/mwindow.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;

constexpr UINT kPing = WM_USER + 40;

// Counts the messages it gets (on the UI thread) and answers kPing with 1.
class CountingWindow : public MWindow {
public:
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        if (msg == kPing) {
            ++pings;
            return 1;
        }
        return MWindow::OnWindowMessage(msg, wparam, lparam);
    }
    int pings = 0;
};

class WindowSystemThreadsTest : public ::testing::Test {
protected:
    CountingWindow& Open(CRect rect) {
        auto window = std::make_unique<CountingWindow>();
        CountingWindow& w = *window;
        w.Create(0, "threads", WS_POPUP | WS_VISIBLE, 0, rect);
        ui.Adopt(std::move(window));
        ui.Pump();
        return w;
    }
    HeadlessUi ui;
    WindowSystem& ws = WindowSystem::Instance();
};

TEST_F(WindowSystemThreadsTest, PostsFromAnotherThreadCarryWholePointerPositions) {
    const CRect frame(100, 100, 300, 200);
    CountingWindow& w = Open(frame);
    const HWND hwnd = w.GetSafeHwnd();
    // The pointer jumps between two places; every posted message carries one of them.
    const CPoint places[] = {{10, 10}, {150, 80}};
    input::MouseMove(hwnd, places[0]);
    ui.Pump();

    constexpr int kPosts = 300;
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) ws.PostMessage(hwnd, kPing, WPARAM(i), 0);
    });
    std::vector<CPoint> stamped;
    for (int move = 1; int(stamped.size()) < kPosts; ++move) {
        input::MouseMove(hwnd, places[move % 2]);
        MSG msg;
        while (ws.GetMessageUntil(msg, ws.NowMs())) {
            if (msg.message == kPing) stamped.push_back(msg.pt - frame.TopLeft());
            ws.DispatchMessage(msg);
        }
    }
    poster.join();

    for (const CPoint& p : stamped) EXPECT_TRUE(p == places[0] || p == places[1]) << p.x << "," << p.y;
    EXPECT_EQ(w.pings, kPosts);
}

TEST_F(WindowSystemThreadsTest, InvalidationsFromAnotherThreadWhileTheWindowMovesAndResizes) {
    CountingWindow& w = Open({100, 100, 300, 200});
    const HWND hwnd = w.GetSafeHwnd();
    std::atomic<bool> done{false};
    std::thread painter([&] {
        const CRect corner(0, 0, 50, 50);
        while (!done) {
            ws.InvalidateRect(hwnd, &corner, 0);
            ws.InvalidateRect(hwnd, nullptr, 0);
        }
    });
    for (int i = 0; i < 200; ++i) {
        ws.SetWindowPos(hwnd, 0, 100 + i % 3, 100, 150 + (i % 2) * 100, 100, SWP_NOZORDER);
        ui.Pump();
    }
    done = true;
    painter.join();

    EXPECT_EQ(ws.GetWindowRect(hwnd), CRect(101, 100, 351, 200));
    // What the other thread asked for last is painted, within the window as it is now.
    ui.RunFor(WindowSystem::kMinPaintIntervalMs);
    EXPECT_TRUE(ws.GetUpdateRect(hwnd).IsRectEmpty());
}

TEST_F(WindowSystemThreadsTest, CallsFromAnotherThreadOnWindowsThatComeAndGo) {
    std::atomic<HWND> target{0};
    std::atomic<HWND> gone{0};
    std::atomic<int> gone_checked{0};
    std::atomic<int> wrong_answers{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::thread caller([&] {
        HWND checked = 0;
        const CRect corner(0, 0, 10, 10);
        while (!stop) {
            const HWND h = target.load();
            ws.IsWindow(h);
            ws.PostMessage(h, WM_NULL, 0, 0);
            ws.InvalidateRect(h, &corner, 0);
            ws.SendMessage(h, kPing, 0, 0);
            // A window's record never leaves the UI thread: asked here, it is as if there were none.
            if (ws.GetWindowRect(h) != CRect() || ws.IsWindowVisible(h)) ++wrong_answers;
            const HWND g = gone.load();
            if (g != checked) {
                checked = g;
                if (ws.IsWindow(g) || ws.PostMessage(g, kPing, 0, 0) || ws.SendMessage(g, kPing, 0, 0) ||
                    ws.InvalidateRect(g, nullptr, 0) || ws.SetTimer(g, 1, 10))
                    ++wrong_answers;
                ++gone_checked;
            }
        }
        finished = true;
    });

    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        CountingWindow& w = Open({100, 100, 300, 200});
        const HWND h = w.GetSafeHwnd();
        target = h;
        // Until the other thread has reached this window.
        while (w.pings == 0) ui.Pump();
        ws.SetWindowPos(h, 0, 120, 90, 240, 120, SWP_NOZORDER);
        ws.DestroyWindow(h);
        gone = h;
        while (gone_checked.load() <= round) ui.Pump();
    }
    stop = true;
    // The other thread may be waiting for an answer to a send.
    while (!finished) ui.Pump();
    caller.join();

    EXPECT_EQ(wrong_answers.load(), 0);
    EXPECT_EQ(gone_checked.load(), kRounds);
}

}  // namespace
}  // namespace quorvi
