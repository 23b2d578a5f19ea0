// The engines' threads with the UI thread and the worker reading and changing them meanwhile. Run under
// ThreadSanitizer by `make test`.

#include "app/lighting/audio_capture.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/visualizer.h"
#include "app/lighting/wakeable_sleeper.h"
#include "tests/app/lighting/fake_screen.h"
#include "tests/app/lighting/scripted_loopback_source.h"
#include "tests/support/recording_sleeper.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tastrel {
namespace {

using testing::FakeScreen;
using testing::ScriptedLoopbackSource;
using testing::StereoSine;
using testing::WaitUntil;

TEST(WakeableSleeper, ANudgeEndsOnePauseTheCurrentOrTheNext) {
    WakeableSleeper sleeper;
    std::atomic<int> pauses_ended{0};
    const auto pause_long = [&] {
        // A minute-long pause makes WaitUntil fail long before the pause could end by itself.
        sleeper.SleepMs(60'000);
        ++pauses_ended;
    };

    std::thread sleeping(pause_long);
    sleeper.Nudge();  // during the pause, or before it began: either way it ends
    ASSERT_TRUE(WaitUntil([&] { return pauses_ended == 1; }));
    sleeping.join();

    // The nudge was used up: the next pause lasts until nudged again, or until the sleeper is woken.
    std::thread sleeping_again(pause_long);
    // Gives the second pause time to begin; a leftover nudge would end it and raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pauses_ended, 1);
    // Wake ends the pause without any nudge.
    sleeper.Wake();
    ASSERT_TRUE(WaitUntil([&] { return pauses_ended == 2; }));
    sleeping_again.join();
}

TEST(VisualizerThread, RendersWhileTheSettingsChangeAndThePictureIsRead) {
    auto owned = std::make_unique<ScriptedLoopbackSource>(MakeCaptureFormat(SampleType::Float32, 48000, 2));
    // The visualizer owns the source; this reference stays valid only while the visualizer lives.
    ScriptedLoopbackSource& source = *owned;
    Visualizer visualizer(std::move(owned));
    visualizer.Initialise();
    visualizer.SetActive(true);

    // The UI thread changes settings and the default output changes; the worker reads the picture.
    int reads_seen = 0;
    // Runs at most 200 rounds, stopping early once the source has been read 40 times. The scheme
    // cycles through 0..20 and the brightness through 0..100.
    for (int round = 0; round < 200 && reads_seen < 40; ++round) {
        source.Queue(StereoSine(1000.0, 0.2, 48000, 480, 480u * round));
        visualizer.SetBarScheme(round % 21);
        visualizer.SetBackgroundBrightness(round % 101);
        // The default output changes in rounds 0, 50, 100 and 150.
        if (round % 50 == 0) source.ChangeDefaultOutput();
        // Touching one cell is enough to make the read overlap the rendering for ThreadSanitizer.
        visualizer.ReadPicture([](const ColourTable& picture) { (void)picture.At(63, 44); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reads_seen = source.Reads();
    }
    EXPECT_TRUE(visualizer.IsRunning());
    visualizer.SetActive(false);
    visualizer.Stop();  // cuts the idle pause short
    EXPECT_FALSE(visualizer.IsRunning());
    EXPECT_GT(source.Reads(), 0);
}

// Records the capture's callbacks; registered through the proxy as the main window does.
class CaptureOwner {
public:
    void Format(const CaptureFormat& format) {
        std::lock_guard lock(mutex_);
        events_.push_back("format " + std::to_string(format.sample_rate) + " " + std::to_string(format.block_size));
    }
    void Data(std::span<const std::int16_t> samples, int block_size, int bits, int channels) {
        std::lock_guard lock(mutex_);
        ++data_calls_;
        // Empty deliveries are counted but not logged. DataCalls therefore counts intervals, while
        // Events shows only real packets.
        if (!samples.empty()) {
            events_.push_back("data " + std::to_string(samples.size()) + " first " + std::to_string(samples[0]) + " " +
                              std::to_string(block_size) + "/" + std::to_string(bits) + "/" + std::to_string(channels));
        }
    }
    void Stopped() {
        std::lock_guard lock(mutex_);
        events_.push_back("stop");
    }

    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int DataCalls() const {
        std::lock_guard lock(mutex_);
        return data_calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    int data_calls_ = 0;
};

class AudioCaptureTest : public ::testing::Test {
protected:
    // The source is owned by the capture and kept here as a raw pointer. The recording sleeper
    // makes every pause return at once and be logged.
    AudioCaptureTest() {
        proxy.RegisterFormat(&CaptureOwner::Format);
        proxy.RegisterData(&CaptureOwner::Data);
        proxy.RegisterStop(&CaptureOwner::Stopped);
        auto owned = std::make_unique<ScriptedLoopbackSource>(MakeCaptureFormat(SampleType::Int16, 44100, 2));
        source = owned.get();
        capture = std::make_unique<AudioCapture>(std::move(owned), &sleeper);
    }

    RecordingSleeper sleeper;
    CaptureOwner owner;
    // Declared after owner, which it is built from.
    AudioCapture::Proxy<CaptureOwner> proxy{owner};
    ScriptedLoopbackSource* source = nullptr;
    std::unique_ptr<AudioCapture> capture;
};

TEST_F(AudioCaptureTest, HandsOnTheNewestPacketEachIntervalThenNothing) {
    source->Queue(std::vector<std::int16_t>(8, 1));
    source->Queue(std::vector<std::int16_t>(6, 2));
    // Of the three queued packets, only the newest reaches the owner. Block size 4 is 2 channels ×
    // 16 bits / 8.
    source->Queue(std::vector<std::int16_t>{3, 0, 0, 0});
    ASSERT_TRUE(capture->Start(proxy, 33));
    // A second Start while the thread runs returns false.
    EXPECT_FALSE(capture->Start(proxy, 33)) << "one thread at a time";
    ASSERT_TRUE(WaitUntil([&] { return owner.DataCalls() >= 3; }));
    capture->Stop();

    EXPECT_EQ(owner.Events(), (std::vector<std::string>{"format 44100 4", "data 4 first 3 4/16/2", "stop"}));
    // Every pause equals the send interval.
    for (int pause : sleeper.Pauses()) ASSERT_EQ(pause, 33);
}

TEST_F(AudioCaptureTest, TheSendIntervalCanChangeWhileRunning) {
    ASSERT_TRUE(capture->Start(proxy, 100));
    capture->SetSendInterval(0);  // held to 1 ms
    // Waits until the newest recorded pause shows the new interval, proving that the running loop
    // reads it.
    ASSERT_TRUE(WaitUntil([&] {
        const auto pauses = sleeper.Pauses();
        return !pauses.empty() && pauses.back() == 1;
    }));
    capture->Stop();
}

TEST_F(AudioCaptureTest, WhileLevelsAreNotWantedNoStreamRunsAndTheOwnerIsAskedAgainEveryRest) {
    capture->SetLevelsWanted(false);
    ASSERT_TRUE(capture->Start(proxy, 66));
    ASSERT_TRUE(WaitUntil([&] { return owner.DataCalls() >= 3; }));
    EXPECT_TRUE(source->Events().empty()) << "never started while nobody wanted levels";
    // While nobody wants levels, the loop pauses for kRestMs, not for the send interval.
    for (int pause : sleeper.Pauses()) ASSERT_EQ(pause, AudioCapture::kRestMs);

    capture->SetLevelsWanted(true);
    ASSERT_TRUE(WaitUntil([&] { return source->Started(); }));
    // The stream's packet length follows the send interval: 66 now, 99 after the change below.
    EXPECT_EQ(source->PacketInterval(), 66) << "packets as long as the send interval";
    source->Queue(std::vector<std::int16_t>{7, 7});
    ASSERT_TRUE(WaitUntil([&] { return owner.Events().size() >= 2; }));
    capture->SetSendInterval(99);
    EXPECT_TRUE(WaitUntil([&] { return source->PacketInterval() == 99; }));

    // Said from the data callback as the window does: the stream ends at once, not after a pause.
    capture->SetLevelsWanted(false);
    ASSERT_TRUE(WaitUntil([&] { return !source->Started(); }));
    const int calls = owner.DataCalls();
    // Two more calls after the stream stopped show that the owner is still asked during rests.
    ASSERT_TRUE(WaitUntil([&] { return owner.DataCalls() >= calls + 2; }));
    capture->Stop();

    // Exactly one stream run took place: one start, one packet, one stop.
    EXPECT_EQ(source->Events(), (std::vector<std::string>{"start", "packet", "stop"}));
    EXPECT_EQ(owner.Events(), (std::vector<std::string>{"format 44100 4", "data 2 first 7 4/16/2", "stop"}));
}

TEST_F(AudioCaptureTest, EndingTheRestAsksTheOwnerAtOnce) {
    // Without the recording sleeper the rests really last kRestMs.
    capture = std::make_unique<AudioCapture>(std::make_unique<ScriptedLoopbackSource>(
        MakeCaptureFormat(SampleType::Int16, 44100, 2)));  // real pauses
    capture->SetLevelsWanted(false);
    ASSERT_TRUE(capture->Start(proxy, 33));
    for (int asked = 1; asked <= 2; ++asked) {
        capture->EndRest();
        // A timeout of half a rest shows that the call came from EndRest, not from the rest
        // running out.
        EXPECT_TRUE(WaitUntil([&] { return owner.DataCalls() >= asked; },
                              std::chrono::milliseconds(AudioCapture::kRestMs / 2)))
            << "ask " << asked;
    }
    capture->Stop();
}

TEST_F(AudioCaptureTest, ACaptureThatCannotStartIsTriedEverySecondAndSaysWhetherItRuns) {
    std::mutex mutex;
    std::vector<bool> failing;
    // Called from the capture thread with true when capture starts failing and false when it runs
    // again, hence the mutex.
    capture->SetCaptureListener([&](bool now_failing) {
        std::lock_guard lock(mutex);
        failing.push_back(now_failing);
    });
    source->RefuseStart();
    ASSERT_TRUE(capture->Start(proxy, 33));
    // Two recorded pauses mean at least two failed attempts.
    ASSERT_TRUE(WaitUntil([&] { return sleeper.Pauses().size() >= 2; }));
    EXPECT_TRUE(capture->CaptureFailing());
    EXPECT_EQ(owner.DataCalls(), 0) << "no data while nothing is captured";
    EXPECT_EQ(sleeper.Pauses().front(), AudioCapture::kRetryMs);

    // The server is back: the capture runs and hands on its sound.
    source->Queue(std::vector<std::int16_t>{4, 4});
    source->AllowStart();
    ASSERT_TRUE(WaitUntil([&] { return owner.Events().size() >= 2; }));
    EXPECT_FALSE(capture->CaptureFailing());
    // Lost again (its device went away): failing until it starts again, which it can at once.
    source->LoseCapture();
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return failing.size() >= 4;
    }));
    capture->Stop();
    // One change for each state change: failing, running, failing after the loss, running again.
    EXPECT_EQ(failing, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(owner.Events().front(), "format 44100 4");
    EXPECT_EQ(owner.Events()[1], "data 2 first 4 4/16/2");
    EXPECT_EQ(owner.Events().back(), "stop");
}

TEST_F(AudioCaptureTest, AProxyCallsOnlyWhatWasRegistered) {
    CaptureOwner data_only_owner;
    AudioCapture::Proxy<CaptureOwner> data_only(data_only_owner);
    data_only.RegisterData(&CaptureOwner::Data);
    source->Queue(std::vector<std::int16_t>{7, 7});
    ASSERT_TRUE(capture->Start(data_only, 10));
    ASSERT_TRUE(WaitUntil([&] { return data_only_owner.DataCalls() >= 2; }));
    capture->Stop();
    // With only data registered, neither the format nor the stop reaches the owner.
    EXPECT_EQ(data_only_owner.Events(), (std::vector<std::string>{"data 2 first 7 4/16/2"}));
}

TEST(ScreenLightThread, OneCaptureThreadFollowsTheActiveFlag) {
    std::atomic<int> grabbers_opened{0};
    std::atomic<int> grabs{0};
    class CountingScreen final : public ScreenGrabber {
    public:
        explicit CountingScreen(std::atomic<int>& grabs) : grabs_(grabs) {}
        bool Grab(PixelImage& picture) override {
            ++grabs_;
            // A fresh solid-green FakeScreen paints each grab.
            return FakeScreen::Solid(0x00FF00).Grab(picture);
        }

    private:
        std::atomic<int>& grabs_;
    };
    // The factory's counter shows how many grabbers the thread opened.
    ScreenLight light([&]() -> std::unique_ptr<ScreenGrabber> {
        ++grabbers_opened;
        return std::make_unique<CountingScreen>(grabs);
    });

    // Applying profiles again and again starts no second thread.
    light.Start(18, 6);
    light.Start(18, 6);
    // Only the change of grid size should take effect.
    light.Start(21, 6);
    light.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return grabs >= 3; }));
    // Cell (20, 5) is the last cell of a 21 × 6 grid, so it exists only after the resize.
    ASSERT_TRUE(WaitUntil([&] { return light.Colour(20, 5).value == 0x00FF00u; })) << "the new grid size was taken";
    light.SetActive(false);
    light.Stop();
    // Three Start calls still opened a single grabber.
    EXPECT_EQ(grabbers_opened, 1);
}

}  // namespace
}  // namespace tastrel
