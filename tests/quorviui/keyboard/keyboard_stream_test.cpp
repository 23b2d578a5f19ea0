// A live colour stream on a worker thread while the window paints: the key list is shared between
// the two threads, and this test is run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "quorviui/keyboard/keyboard_ctrl.h"
#include "tests/quorviui/keyboard/product_keyboard.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::RecordingDialog;

TEST(KeyboardStream, WorkerSetsEveryKeyAt60HzWhileTheWindowPaints) {
    // Windows present through SDL's own software renderer, without a GL texture behind the window
    // surface: the GL rasteriser's worker threads are not what this test is about, and the
    // sanitizer cannot see how they synchronise.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    HeadlessUi ui;
    KeyboardCtrl* view = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 1280, 500}, [&](RecordingDialog& d, CRect) {
        view = static_cast<KeyboardCtrl*>(d.CreateControl("KeyboardCtrl", 72, {}, nullptr));
    });
    ASSERT_EQ(testing::LoadProductKeyboard(*view, TASTREL_PROGRAM_DIR, "tastrel_k0", ui.SkinFolder()), 108);
    ui.WriteSkin("keyboard/stream.png", 1100, 380, {Argb(0xFF202020)});
    ASSERT_TRUE(view->SetKeyboardImage("keyboard/stream.png"));
    view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLiveColors);
    dlg.SetMTimer(10);
    const std::vector<KEY_INFO> keys = view->GetKeyItems();

    constexpr int kFrames = 30;
    std::atomic<bool> done{false};
    std::thread stream([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (const KEY_INFO& key : keys)
                view->SetKeyColor(key.code, ColorRef::FromRgb(std::uint8_t(frame * 8), std::uint8_t(key.index), 0x40));
            if (frame % 10 == 0) view->ResetAllItemsColor(ColorRef(0x202020));
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        done = true;
    });
    int paints = 0;
    while (!done) {
        ui.RunFor(16);
        ui.Render(dlg);
        EXPECT_EQ(view->GetKeyItems().size(), keys.size());
        ++paints;
    }
    stream.join();
    ui.Pump();

    // The last frame is what the window shows.
    const std::uint8_t last = std::uint8_t((kFrames - 1) * 8);
    for (const KEY_INFO& key : {keys[0], keys[50], keys[107]}) {
        EXPECT_EQ(view->GetKeyColor(key.code), ColorRef::FromRgb(last, std::uint8_t(key.index), 0x40));
        const CPoint centre = key.rect.Offset(view->GetRect().TopLeft() + view->GetPictureOffset()).CenterPoint();
        const Argb pixel = ui.PixelAt(dlg, centre);
        EXPECT_EQ(pixel.R(), last) << key.name;
        EXPECT_EQ(pixel.G(), key.index) << key.name;
    }
    EXPECT_GT(paints, 0);
}

}  // namespace
}  // namespace quorvi
