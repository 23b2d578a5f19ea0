// The live lighting's colours on their way from the worker to the keyboard view: frames the UI has not
// taken yet are replaced by newer ones, the UI is asked once per frame it takes, and the view may be
// dropped and rebuilt while the worker keeps publishing.

#include "app/window/live_colour_relay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "quorviui/keyboard/keyboard_ctrl.h"
#include "tests/quorviui/support/add_control.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/support/wait_until.h"

namespace tastrel {
namespace {

using quorvi::ColorRef;

void PublishFrame(LiveColourRelay& relay, std::uint32_t colour, int keys) {
    for (int code = 1; code <= keys; ++code) relay.SetKeyColor(code, ColorRef(colour));
    relay.Repaint();
}

TEST(LiveColourRelay, TheNewestFrameWinsAndTheUiIsAskedOncePerFrameItTakes) {
    int asked = 0;
    LiveColourRelay relay([&] { ++asked; });
    PublishFrame(relay, 0x000001, 2);
    PublishFrame(relay, 0x000002, 2);
    PublishFrame(relay, 0x000003, 3);
    EXPECT_EQ(asked, 1) << "one request stands until the UI took the frame";
    const std::optional<LiveColourFrame> frame = relay.Take();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, (LiveColourFrame{{1, ColorRef(3)}, {2, ColorRef(3)}, {3, ColorRef(3)}}));
    EXPECT_FALSE(relay.Take().has_value()) << "nothing new since";
    PublishFrame(relay, 0x000004, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(relay.Take(), (LiveColourFrame{{1, ColorRef(4)}}));
}

TEST(LiveColourRelay, TheViewCanBeDroppedAndRebuiltWhileTheWorkerPublishes) {
    quorvi::testing::HeadlessUi ui;
    quorvi::testing::RecordingDialog& dialog = ui.OpenDialog({0, 0, 400, 200});
    LiveColourRelay relay([] {});
    std::atomic<bool> stop{false};
    std::atomic<int> published{0};
    std::thread worker([&] {
        for (std::uint32_t colour = 0; !stop; ++colour) {
            PublishFrame(relay, colour, 20);
            ++published;
        }
    });
    int applied = 0;
    for (int round = 0; round < 40; ++round) {
        auto* view = quorvi::testing::AddTopLevel<quorvi::KeyboardCtrl>(dialog, 72, {0, 0, 400, 200});
        view->SetKeyboardCtrlMode(quorvi::KeyboardCtrl::kModeLiveColors);
        for (int code = 1; code <= 20; ++code) view->AddKeyItem("K", "", std::uint32_t(code), {code * 10, 0, code * 10 + 8, 8}, "");
        // Each view shows a few frames before it goes.
        for (int shown = 0; shown < 3;) {
            ASSERT_TRUE(testing::WaitUntil([&] {
                const std::optional<LiveColourFrame> frame = relay.Take();
                if (!frame) return false;
                for (const LiveKeyColour& key : *frame) view->SetKeyColor(std::uint32_t(key.key_code), key.colour);
                return true;
            }));
            ++shown;
            ++applied;
            ui.Pump();
        }
        dialog.GetPaintManager().RemoveControl(view);
        ui.Pump();
    }
    stop = true;
    worker.join();
    EXPECT_EQ(applied, 40 * 3);
    EXPECT_GE(published.load(), applied);
}

}  // namespace
}  // namespace tastrel
