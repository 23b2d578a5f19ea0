// The live lighting of the lighting page end to end, in the test desktop: a tone played into the sound
// server's default null sink drives the music picture, colours painted on the Xvfb screen drive the screen
// mode, and the older keyboard by cable receives the streamed frames.

#include "tests/app/pages/lighting_page_fixture.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/core/language_text.h"
#include "tests/app/lighting/screen_painter.h"
#include "tests/app/lighting/tone_player.h"
#include "tests/app/pages/text_fit_check.h"

namespace tastrel::testing {
namespace {

using namespace lighting;

// The test's own X connections and the program's run on several threads.
const Status kThreadsReady = XInitThreads();

constexpr const char* kDefaultSink = "tastrel_null";

class LiveLightingTest : public LightingPageTest {
protected:
    FirmwareState OlderKeyboard() { return Keyboard(kK0); }
    // Whether any key of the last streamed frame the keyboard showed is lit.
    bool StreamLit() {
        const FirmwareState state = OlderKeyboard();
        return state.streaming && std::any_of(state.streamed_colours.begin(), state.streamed_colours.end(),
                                              [](const Rgb& colour) { return colour != Rgb{0, 0, 0}; });
    }
    // Whether every key of the last streamed frame has this colour.
    bool StreamAll(Rgb colour) {
        const FirmwareState state = OlderKeyboard();
        const std::shared_ptr<const LayoutState> layout = window->State().Layout();
        for (const KeyItem& key : layout->keys) {
            const std::optional<int> index = layout->LightIndex(key.code);
            if (key.row >= 0 && index && state.streamed_colours[*index] != colour) return false;
        }
        return state.streaming;
    }
    bool ViewDark() {
        const std::vector<quorvi::KEY_INFO> keys = View().GetKeyItems();
        return std::all_of(keys.begin(), keys.end(), [](const quorvi::KEY_INFO& key) { return key.color.value == 0; });
    }
    bool ViewLit() { return !ViewDark(); }
    // Lets the worker pass through its loop twice; a frame it was streaming at the start has ended by then.
    void LetTheWorkerTurn() {
        for (int turn = 0; turn < 2; ++turn) {
            window->QueueJob(kJobInitialRefresh);
            SettleJobs();
        }
    }
};

TEST_F(LiveLightingTest, AToneReachesTheOlderKeyboardByCableOnlyWhileTheWindowIsShown) {
    real_sound = true;
    OpenLighting(kK0);
    ChooseMode(kK0Music);
    EXPECT_TRUE(engines->MusicPicture().IsActive());
    {
        // 1 kHz lights the columns of the grid's fifth key column.
        TonePlayer tone(kDefaultSink, 1000, 0.8);
        ASSERT_TRUE(tone.Playing());
        ASSERT_TRUE(WaitFor([&] { return StreamLit(); }))
            << "the tone's bars reach the keyboard; loudest level "
            << *std::max_element(engines->MusicPicture().DisplayedLevels().begin(),
                                 engines->MusicPicture().DisplayedLevels().end())
            << ", capture failing " << engines->MusicPicture().CaptureFailing() << ", frames "
            << OlderKeyboard().streamed_frames;
        EXPECT_TRUE(WaitFor([&] { return ViewLit(); })) << "and the view";

        window->ShowWindow(quorvi::SW_HIDE);
        ASSERT_TRUE(WaitFor([&] { return !engines->MusicPicture().IsActive(); })) << "no one sees the picture";
        LetTheWorkerTurn();
        const int frames = OlderKeyboard().streamed_frames;
        LetTheWorkerTurn();
        EXPECT_EQ(OlderKeyboard().streamed_frames, frames) << "a hidden window streams nothing";

        window->ShowWindow(quorvi::SW_SHOW);
        ASSERT_TRUE(WaitFor([&] { return OlderKeyboard().streamed_frames > frames; })) << "shown again, it streams";
    }
    // Silence lets the bars fall: the view goes dark, and the dark frames stay with the program.
    ASSERT_TRUE(WaitFor([&] { return ViewDark(); }));
    LetTheWorkerTurn();
    const int frames = OlderKeyboard().streamed_frames;
    LetTheWorkerTurn();
    EXPECT_EQ(OlderKeyboard().streamed_frames, frames);
    EXPECT_TRUE(StreamLit()) << "the keyboard keeps the last frame with light in it";

    ChooseMode(kK0Static);
    EXPECT_FALSE(engines->MusicPicture().IsActive()) << "the picture rests in every other mode";
}

TEST_F(LiveLightingTest, WithoutASoundServerThePanelSaysSoAndTheMusicComesBackWithTheServer) {
    const char* server = std::getenv("PULSE_SERVER");
    ASSERT_NE(server, nullptr) << "run under scripts/with-test-env";
    const std::string reachable = server;
    setenv("PULSE_SERVER", "unix:/nonexistent/tastrel/native", 1);
    real_sound = true;
    OpenLighting(kK0);
    ChooseMode(kK0Music);
    ASSERT_TRUE(WaitFor([&] { return Find(kCaptureNoticeId)->IsVisible(); })) << "the page says no sound is heard";
    EXPECT_TRUE(Find(kBarSchemeId)->IsVisible());
    ChooseMode(kK0Static);
    EXPECT_FALSE(Find(kCaptureNoticeId)->IsVisible()) << "other modes need no sound";
    EXPECT_EQ(Keyboard(kK0).light.mode, kK0Static) << "and the page stays usable";

    ChooseMode(kK0Music);
    setenv("PULSE_SERVER", reachable.c_str(), 1);
    ASSERT_TRUE(WaitFor([&] { return !Find(kCaptureNoticeId)->IsVisible(); })) << "the capture comes back";
    TonePlayer tone(kDefaultSink, 1000, 0.8);
    ASSERT_TRUE(tone.Playing());
    EXPECT_TRUE(WaitFor([&] { return StreamLit(); }));
}

TEST_F(LiveLightingTest, ARedScreenReachesTheKeyboardAsRedKeysAndABlackOneSendsNothing) {
    ASSERT_EQ(kThreadsReady, True);
    real_screen = true;
    OpenLighting(kK0);
    ChooseMode(kK0Screen);
    EXPECT_TRUE(engines->Screen().IsActive());
    ScreenPainter painter;
    ASSERT_TRUE(painter.Ready());
    painter.Paint([](int, int) { return 0xFF0000u; });
    ASSERT_TRUE(WaitFor([&] { return StreamAll(Rgb{255, 0, 0}); }))
        << "every key of the grid is red; the view shows key A as " << std::hex << View().GetKeyColor(0x41).value
        << ", the keyboard took " << std::dec << OlderKeyboard().streamed_frames << " frames";
    EXPECT_EQ(View().GetKeyColor(0x41), quorvi::ColorRef(0x0000FF));

    painter.Paint([](int, int) { return 0x000000u; });
    ASSERT_TRUE(WaitFor([&] { return ViewDark(); }));
    LetTheWorkerTurn();
    const int frames = OlderKeyboard().streamed_frames;
    LetTheWorkerTurn();
    EXPECT_EQ(OlderKeyboard().streamed_frames, frames) << "a black screen sends nothing";
    EXPECT_TRUE(StreamAll(Rgb{255, 0, 0})) << "the keyboard keeps the red frame";

    ChooseMode(kK0Static);
    EXPECT_FALSE(engines->Screen().IsActive());
}

// Pictures of the live modes for a person to look at, written with `make page-shots` (TASTREL_PAGE_SHOTS)
// beside the other pages' pictures: the music mode with a tone playing and the screen mode with a colour
// pattern on the screen, in both languages.
TEST_F(LiveLightingTest, PicturesOfTheLiveModesInBothLanguages) {
    ASSERT_EQ(kThreadsReady, True);
    const char* shots = std::getenv("TASTREL_PAGE_SHOTS");
    const std::string out = shots ? shots : folder.Path();
    struct Language {
        int id;
        const char* suffix;
    };
    real_sound = true;
    real_screen = true;
    for (const Language& language : {Language{kLanguageEnglish, "en"}, Language{1046, "pt-BR"}}) {
        SCOPED_TRACE(language.suffix);
        ProcessState::Instance().SetLanguageId(language.id);
        OpenLighting(kK0);
        ChooseMode(kK0Music);
        {
            TonePlayer tone(kDefaultSink, 1000, 0.8);
            ASSERT_TRUE(WaitFor([&] { return ViewLit(); }));
            TextFitCheck fit;
            EXPECT_TRUE(ui.Render(*window, &fit).WritePng(out + "/lighting-music-tone-" + language.suffix + ".png"));
            for (const std::string& misfit : fit.Misfits()) ADD_FAILURE() << misfit;
        }
        ChooseMode(kK0Screen);
        ScreenPainter painter;
        ASSERT_TRUE(painter.Ready());
        // Red to blue from left to right, darker towards the bottom.
        painter.Paint([](int column, int row) {
            const std::uint32_t shade = 255 - 30 * std::uint32_t(row);
            return (shade * (17 - std::uint32_t(column)) / 17) << 16 | (shade * std::uint32_t(column) / 17);
        });
        ASSERT_TRUE(WaitFor([&] { return ViewLit(); }));
        TextFitCheck fit;
        EXPECT_TRUE(ui.Render(*window, &fit).WritePng(out + "/lighting-screen-pattern-" + language.suffix + ".png"));
        for (const std::string& misfit : fit.Misfits()) ADD_FAILURE() << misfit;
        window.reset();
        ui.Pump();
        ASSERT_TRUE(emulator->Unplug(kK0, kModeCable));
    }
}

}  // namespace
}  // namespace tastrel::testing
