// The visualizer's frames and turns against a scripted capture: pacing, the restart when the default
// output changes, a capture that is lost, settings taking effect in the next frame, and no allocation
// per frame.

#include "app/lighting/visualizer.h"
#include "tests/app/lighting/allocation_counter.h"
#include "tests/app/lighting/scripted_loopback_source.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tastrel {
namespace {

using testing::ScriptedLoopbackSource;
using testing::StereoSine;

// The scripted source's format: 48000 Hz stereo; 480 frames make each queued packet 10 ms of
// sound.
constexpr int kRate = 48000;
constexpr std::size_t kPacketFrames = 480;

// Pauses go to a RecordingSleeper instead of sleeping, and the scripted source logs its starts,
// stops, packets and losses, so turns can be checked without real time passing.
class VisualizerTest : public ::testing::Test {
protected:
    VisualizerTest() {
        auto owned = std::make_unique<ScriptedLoopbackSource>(MakeCaptureFormat(SampleType::Float32, kRate, 2));
        source = owned.get();
        // The raw pointer is kept before ownership moves into the Visualizer; `sleeper` is
        // declared first, so it is destroyed after the visualizer that uses it.
        visualizer = std::make_unique<Visualizer>(std::move(owned), &sleeper);
    }

    void QueueTone(int packets) {
        for (int i = 0; i < packets; ++i) {
            // tone_frames carries the phase on, so consecutive packets form one continuous sine
            // with no jump at packet edges.
            source->Queue(StereoSine(1000.0, 0.2, kRate, kPacketFrames, tone_frames));
            tone_frames += kPacketFrames;
        }
    }

    quorvi::ColorRef PictureAt(int row, int column) const {
        quorvi::ColorRef colour;
        // The colour is copied out inside the callback, because the picture is only handed to
        // ReadPicture's function.
        visualizer->ReadPicture([&](const ColourTable& picture) { colour = picture.At(row, column); });
        return colour;
    }

    float LoudestLevel() const {
        const auto& levels = visualizer->DisplayedLevels();
        return *std::max_element(levels.begin(), levels.end());
    }

    RecordingSleeper sleeper;
    ScriptedLoopbackSource* source = nullptr;
    std::unique_ptr<Visualizer> visualizer;
    std::size_t tone_frames = 0;
};

TEST_F(VisualizerTest, TurnsRenderEvery15MsOnlyWhileActive) {
    visualizer->RestartCapture();
    QueueTone(1);
    visualizer->Turn();
    EXPECT_EQ(source->Reads(), 0) << "an inactive visualizer does not drain";
    visualizer->SetActive(true);
    visualizer->Turn();
    visualizer->SetActive(false);
    visualizer->Turn();
    // Each turn pauses once: the idle pause while inactive, a frame pause when it renders.
    EXPECT_EQ(sleeper.Pauses(), (std::vector<int>{Visualizer::kIdlePauseMs, Visualizer::kFramePauseMs, Visualizer::kIdlePauseMs}));
    // The one active turn drained the single queued packet.
    EXPECT_EQ(source->Waiting(), 0u);
}

TEST_F(VisualizerTest, AnInactiveTurnEndsTheCaptureUntilTheNextFrame) {
    // Set by the constructor, before any start.
    EXPECT_EQ(source->PacketInterval(), Visualizer::kFramePauseMs) << "a packet per frame";
    visualizer->RestartCapture();
    QueueTone(4);
    visualizer->RenderFrame();
    ASSERT_GT(LoudestLevel(), 0.5f);

    visualizer->Turn();
    EXPECT_FALSE(source->Started()) << "no stream at the sound server while nobody looks";
    // Neither a default-output change nor an explicit restart may start the capture while the
    // visualizer rests.
    source->ChangeDefaultOutput();
    visualizer->RestartCapture();
    visualizer->Turn();
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start", "packet", "packet", "packet", "packet", "stop"}))
        << "a resting visualizer neither drains nor restarts, asked to or not";

    visualizer->RenderFrame();
    EXPECT_TRUE(source->Started());
    EXPECT_EQ(source->Events(),
              (std::vector<std::string>{"start", "packet", "packet", "packet", "packet", "stop", "start"}))
        << "the next frame starts the capture once, the restarts asked for meanwhile included";
    // Nothing is queued for 40 frames, so the levels decay below 0.001.
    for (int frame = 0; frame < 40; ++frame) visualizer->RenderFrame();
    EXPECT_LT(LoudestLevel(), 0.001f) << "the sound heard before the rest does not stand again";

    QueueTone(4);
    for (int frame = 0; frame < 4; ++frame) visualizer->RenderFrame();
    EXPECT_GT(LoudestLevel(), 0.5f) << "the new capture is analysed";
}

TEST_F(VisualizerTest, ACaptureThatFailsStaysFailingWhileResting) {
    std::vector<bool> failing;
    visualizer->SetCaptureListener([&](bool now_failing) { failing.push_back(now_failing); });
    source->RefuseStart();
    // A refused start marks the capture failing and tells the listener once, with true.
    visualizer->RestartCapture();
    visualizer->Turn();
    visualizer->Turn();
    EXPECT_TRUE(visualizer->CaptureFailing()) << "resting is not a cure";
    source->AllowStart();
    // Becoming active lets the next turn render a frame, which tries the start again without
    // waiting for the once-a-second retry.
    visualizer->SetActive(true);
    visualizer->Turn();
    EXPECT_FALSE(visualizer->CaptureFailing()) << "the first frame tries again at once";
    EXPECT_EQ(failing, (std::vector<bool>{true, false}));
}

TEST_F(VisualizerTest, InitialiseStartsTheCaptureOnce) {
    visualizer->Initialise();
    visualizer->Initialise();
    visualizer->Stop();
    // Only one start is logged: the second Initialise starts nothing, and Stop adds no stop event
    // here.
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start"}));
    EXPECT_FALSE(visualizer->IsActive());
}

TEST_F(VisualizerTest, ADefaultOutputChangeRestartsTheCaptureBeforeTheNextDrain) {
    visualizer->RestartCapture();
    QueueTone(1);
    // The change comes after a packet is queued: the first frame restarts and then drains it, and
    // the second frame neither restarts nor finds a packet.
    source->ChangeDefaultOutput();
    visualizer->RenderFrame();
    visualizer->RenderFrame();
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start", "start", "packet"}))
        << "restarted once, then drained";
}

TEST_F(VisualizerTest, ALostCaptureStopsUntilRestarted) {
    visualizer->RestartCapture();
    QueueTone(3);
    visualizer->RenderFrame();
    ASSERT_GT(LoudestLevel(), 0.5f);
    // After the loss the visualizer stops the source, so the two packets queued next stay waiting
    // until a restart.
    source->LoseCapture();
    QueueTone(2);
    for (int frame = 0; frame < 40; ++frame) visualizer->RenderFrame();
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start", "packet", "packet", "packet", "lost", "stop"}));
    EXPECT_LT(LoudestLevel(), 0.001f) << "without capture the last sound heard does not stay on";

    source->ChangeDefaultOutput();
    // This frame restarts on the change and drains the two packets that waited.
    visualizer->RenderFrame();
    EXPECT_EQ(source->Waiting(), 0u) << "the next default-output change brings the capture back";
}

TEST_F(VisualizerTest, ACaptureThatCannotStartIsTriedAgainAboutOnceASecondAndSaysSo) {
    std::vector<bool> failing;
    visualizer->SetCaptureListener([&](bool now_failing) { failing.push_back(now_failing); });
    source->RefuseStart();
    visualizer->RestartCapture();
    EXPECT_TRUE(visualizer->CaptureFailing());
    // With the 15 ms frame this is 66; the loop renders 65 frames, which stay within the second
    // after the first try.
    const int frames_per_second = 1000 / Visualizer::kFramePauseMs;
    for (int frame = 1; frame < frames_per_second; ++frame) visualizer->RenderFrame();
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start"})) << "not tried again within the second";

    // The sound server is back: the next try, a second after the last, captures.
    source->AllowStart();
    visualizer->RenderFrame();
    EXPECT_FALSE(visualizer->CaptureFailing());
    QueueTone(3);
    visualizer->RenderFrame();
    EXPECT_GT(LoudestLevel(), 0.5f);
    EXPECT_EQ(failing, (std::vector<bool>{true, false}));
}

TEST_F(VisualizerTest, SilenceLowersEveryLevelByAtLeastAFifthPerFrame) {
    visualizer->RestartCapture();
    QueueTone(4);
    for (int frame = 0; frame < 4; ++frame) visualizer->RenderFrame();
    source->Queue(std::vector<float>(2 * kPacketFrames, 0.0f));
    visualizer->RenderFrame();  // the window still holds the tone's last values
    float previous = LoudestLevel();
    for (int frame = 0; frame < 10; ++frame) {
        source->Queue(std::vector<float>(2 * kPacketFrames, 0.0f));
        visualizer->RenderFrame();
        // A level already near zero may not shrink by a full fifth in float arithmetic, hence the
        // small slack.
        EXPECT_LE(LoudestLevel(), previous * 0.8f + 1e-6f) << "frame " << frame;
        previous = LoudestLevel();
    }
}

TEST_F(VisualizerTest, SettingsTakeEffectInTheNextFrame) {
    visualizer->RestartCapture();
    // Both settings are made before the frame and must already show in its picture.
    visualizer->SetBackgroundScheme(5);
    visualizer->SetBackgroundBrightness(100);
    visualizer->RenderFrame();
    EXPECT_EQ(PictureAt(63, 200).value, 0x00FE00u) << "silence shows the background everywhere";
    EXPECT_EQ(PictureAt(0, 128).value, 0x00FE00u);

    visualizer->SetBarScheme(2);
    visualizer->SetBackgroundBrightness(0);
    QueueTone(4);
    for (int frame = 0; frame < 4; ++frame) visualizer->RenderFrame();
    EXPECT_EQ(PictureAt(63, 44).value, 0x0000FEu) << "the tone's column shows the new bar colour";
    EXPECT_EQ(PictureAt(63, 250).value, 0x000000u) << "the background at brightness 0";
}

TEST_F(VisualizerTest, HuesTurnFiveDegreesAFrame) {
    // The first frame is expected at hue 0; 24 frames of 5 degrees later it is 120.
    visualizer->SetBackgroundScheme(19);
    visualizer->RenderFrame();
    EXPECT_EQ(PictureAt(30, 30).value, 0x0000FFu) << "hue 0";
    for (int frame = 0; frame < 24; ++frame) visualizer->RenderFrame();
    EXPECT_EQ(PictureAt(30, 30).value, 0x00FF00u) << "24 frames later: hue 120";
}

TEST_F(VisualizerTest, FramesAllocateNothing) {
    visualizer->RestartCapture();
    visualizer->SetBarScheme(17);
    visualizer->SetBackgroundScheme(15);
    QueueTone(12);
    visualizer->RenderFrame();
    // Counted only after a first frame, so buffers set up once are excluded; the twelve queued
    // packets give the ten counted frames real data to analyse.
    const std::size_t before = testing::AllocationsOnThisThread();
    for (int frame = 0; frame < 10; ++frame) visualizer->RenderFrame();
    EXPECT_EQ(testing::AllocationsOnThisThread() - before, 0u);
}

}  // namespace
}  // namespace tastrel
