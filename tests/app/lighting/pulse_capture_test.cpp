// Capture from a real PulseAudio server (the test environment's, with null sinks tastrel_null, the
// default, and tastrel_null2): a tone lights its columns and silence lets them fall, the capture follows
// the default sink, survives its sink going away, rests while paused, and the keyboard's loudness
// capture hears the tone.

#include "app/lighting/audio_capture.h"
#include "app/lighting/keyboard_music.h"
#include "app/lighting/pulse_loopback_source.h"
#include "app/lighting/visualizer.h"
#include "tests/app/lighting/tone_player.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace tastrel {
namespace {

using testing::RecordStreamListed;
using testing::Pactl;
using testing::TonePlayer;
using testing::WaitUntil;

// The sink the test environment starts as default; the fixture's destructor sets it back, so a
// test that switches sinks does not leave the next test capturing elsewhere.
constexpr const char* kDefaultSink = "tastrel_null";
constexpr const char* kOtherSink = "tastrel_null2";

// Builds a Float32 PulseLoopbackSource and gives it to a Visualizer, keeping a raw pointer so
// tests can query the source the visualizer owns; `source` is valid only while `visualizer` lives.
class PulseVisualizerTest : public ::testing::Test {
protected:
    PulseVisualizerTest() {
        auto owned = std::make_unique<PulseLoopbackSource>(SampleType::Float32, "tastrel-test", "visualizer test");
        // Taken before the move, because after std::move the unique_ptr is empty.
        source = owned.get();
        visualizer = std::make_unique<Visualizer>(std::move(owned));
    }
    // The server keeps the default-sink setting across tests, and several tests here change it, so
    // it is reset through pactl on every teardown.
    ~PulseVisualizerTest() override { Pactl(std::string("set-default-sink ") + kDefaultSink); }

    // Renders frames at the visualizer's pace until `condition` holds (at most ten seconds).
    template <class Condition>
    bool RenderUntil(Condition condition) {
        // WaitUntil repeats this lambda: each round renders one frame and sleeps one frame pause,
        // so levels rise and fall as in a live visualizer and the condition is checked after every
        // frame.
        return WaitUntil([&] {
            visualizer->RenderFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(Visualizer::kFramePauseMs));
            return condition();
        });
    }

    int LoudestColumn() const {
        const auto& levels = visualizer->DisplayedLevels();
        // max_element returns the first maximum, so on ties the lowest column wins; in full
        // silence that is column 0.
        return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
    }
    float LoudestLevel() const { return visualizer->DisplayedLevels()[LoudestColumn()]; }

    // A 1 kHz tone falls in bin 1000 × 512 / rate; each bin covers four columns.
    bool ToneShows() const {
        // At 48000 Hz the bin is 1000 × 512 / 48000 ≈ 10.67, truncated to 10, so the accepted
        // columns are 36 to 48: one bin below through the first column two bins above, which
        // absorbs the fractional bin and leakage into neighbours.
        const double bin = 1000.0 * 512 / source->Format().sample_rate;
        const int column = LoudestColumn();
        return LoudestLevel() > 0.5f && column >= 4 * static_cast<int>(bin) - 4 && column <= 4 * static_cast<int>(bin) + 8;
    }

    PulseLoopbackSource* source = nullptr;
    std::unique_ptr<Visualizer> visualizer;
};

TEST_F(PulseVisualizerTest, AToneLightsItsColumnsAndSilenceLetsThemFall) {
    // Starts capture on the current default sink, after which CapturedSink names it.
    visualizer->RestartCapture();
    ASSERT_EQ(source->CapturedSink(), kDefaultSink);
    EXPECT_EQ(source->Format().type, SampleType::Float32);
    EXPECT_EQ(source->Format().bits_per_sample, 32);
    {
        // The tone lives only inside this block; leaving it runs TonePlayer's destructor, which
        // stops the writing thread and frees the stream, so the later check sees silence.
        TonePlayer tone(kDefaultSink, 1000.0, 0.2);
        ASSERT_TRUE(tone.Playing());
        ASSERT_TRUE(RenderUntil([&] { return ToneShows(); })) << "loudest column " << LoudestColumn() << " at "
                                                               << LoudestLevel();
        const auto& levels = visualizer->DisplayedLevels();
        // Columns from 160 up, far above the tone's columns near 40, must stay under 0.05, showing
        // the tone does not smear across the spectrum.
        EXPECT_LT(*std::max_element(levels.begin() + 160, levels.end()), 0.05f) << "high columns stay dark";
    }
    // Runs after the tone has stopped; levels must decay below 0.001 within the wait.
    EXPECT_TRUE(RenderUntil([&] { return LoudestLevel() < 0.001f; })) << "the bars sink once the tone ends";
}

TEST_F(PulseVisualizerTest, ADefaultSinkChangeRestartsTheCaptureOnTheNewSink) {
    visualizer->RestartCapture();
    ASSERT_EQ(source->CapturedSink(), kDefaultSink);
    // Nothing restarts the capture by hand here: the change must be noticed by the source, and
    // frames are rendered meanwhile so the visualizer can act on it.
    Pactl(std::string("set-default-sink ") + kOtherSink);
    ASSERT_TRUE(RenderUntil([&] { return source->CapturedSink() == kOtherSink; }));

    // Played only into the new sink, so lit columns prove the capture really moved.
    TonePlayer tone(kOtherSink, 1000.0, 0.2);
    EXPECT_TRUE(RenderUntil([&] { return ToneShows(); }));
}

TEST_F(PulseVisualizerTest, ACaptureWhoseSinkGoesAwayComesBackOnTheNextDefault) {
    // pactl prints the new module's index, kept to unload it later; an empty line means the sink
    // could not be loaded.
    const std::string module = Pactl("load-module module-null-sink sink_name=tastrel_gone");
    ASSERT_FALSE(module.empty());
    Pactl("set-default-sink tastrel_gone");
    visualizer->RestartCapture();
    ASSERT_EQ(source->CapturedSink(), "tastrel_gone");

    // Removing the module removes the sink under the running capture. Which sink the server picks
    // next is not fixed, so any non-empty name other than the removed one passes.
    Pactl("unload-module " + module);
    EXPECT_TRUE(RenderUntil([&] {
        const std::string sink = source->CapturedSink();
        return !sink.empty() && sink != "tastrel_gone";
    })) << "the server picked another default sink and the capture followed";
}

TEST(PulseLoopbackSource, WithoutASoundServerNothingStarts) {
    // Saved so it can be restored exactly: a null pointer means the variable was unset and must be
    // unset again rather than set to an empty string.
    const char* server = std::getenv("PULSE_SERVER");
    const std::string saved = server ? server : "";
    // A socket path that does not exist, so connecting to the server fails.
    setenv("PULSE_SERVER", "unix:/nonexistent/tastrel/native", 1);
    {
        PulseLoopbackSource source(SampleType::Float32, "tastrel-test", "no server");
        EXPECT_FALSE(source.Start());
        EXPECT_TRUE(source.CapturedSink().empty());

        // Fails the test if called: a source that never started must hand out no packet, and
        // ReadPacket must report Empty rather than Lost.
        struct NoSink final : PacketSink {
            void OnPacket(const AudioPacket&) override { ADD_FAILURE() << "no packet expected"; }
        } sink;
        EXPECT_EQ(source.ReadPacket(sink), PacketRead::Empty);
    }
    // Restored after the block, so the source is destroyed while the bad server address still
    // applies.
    if (server) setenv("PULSE_SERVER", saved.c_str(), 1);
    else unsetenv("PULSE_SERVER");
}

// Each entry under /proc/self/task is one thread of this process, and its comm file holds that
// thread's name, which Linux cuts to 15 characters.
bool SomeThreadIsNamed(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) return true;
    }
    return false;
}

TEST(PulseLoopbackSource, NamesItsOwnThreadAndLeavesTheCallersName) {
    std::string caller_name;
    // Runs in its own thread so naming it "starter" leaves the test runner's thread name alone;
    // Start must name its worker thread and leave the calling thread's name unchanged.
    std::thread caller([&] {
        pthread_setname_np(pthread_self(), "starter");
        PulseLoopbackSource source(SampleType::Float32, "tastrel-test", "naming test");
        ASSERT_TRUE(source.Start());
        // Sixteen bytes is the Linux limit for a thread name, terminator included.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        caller_name = name;
        EXPECT_TRUE(SomeThreadIsNamed("pulse capture"));
    });
    // Joined before caller_name is read, since the thread writes it.
    caller.join();
    EXPECT_EQ(caller_name, "starter");
}

// Counts packets and ignores their contents.
struct CountingSink final : PacketSink {
    void OnPacket(const AudioPacket&) override { ++packets; }
    int packets = 0;
};

TEST(PulseLoopbackSource, SendsAtTheOwnersPace) {
    TonePlayer tone(kDefaultSink, 1000.0, 0.2);
    ASSERT_TRUE(tone.Playing());
    PulseLoopbackSource source(SampleType::Float32, "tastrel-test", "pace test");
    // Set before Start: 40 ms between packets is about 25 a second.
    source.SetPacketInterval(40);
    ASSERT_TRUE(source.Start());
    CountingSink sink;
    // Waits for the first packet so the counted second begins with the stream already flowing.
    ASSERT_TRUE(WaitUntil([&] { return source.ReadPacket(sink) == PacketRead::Packet; }));
    // The server sends at the owner's pace: about 25 deliveries a second, not the hundred of 10 ms ones.
    // A delivery may hold several packets, so it is counted when reads find something after finding nothing.
    int deliveries = 0;
    const auto second_later = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Polls every half millisecond for one second, draining all waiting packets on each poll.
    while (std::chrono::steady_clock::now() < second_later) {
        bool found = false;
        while (source.ReadPacket(sink) == PacketRead::Packet) found = true;
        deliveries += found ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A window around the expected 25; the hundred deliveries of 10 ms packets would break the
    // upper bound.
    EXPECT_GE(deliveries, 10);
    EXPECT_LE(deliveries, 50);
}

// Receives AudioCapture's callbacks through a Proxy while the test polls its getters, so every
// field is read and written under the mutex.
class LoudnessOwner {
public:
    void Format(const CaptureFormat& format) {
        std::lock_guard lock(mutex_);
        format_ = format;
    }
    void Data(std::span<const std::int16_t> samples, int, int, int) {
        std::lock_guard lock(mutex_);
        // Keeps the largest KeyboardMusicValue of any packet, with a gain of 1.0; the three int
        // arguments are ignored.
        loudest_ = std::max(loudest_, KeyboardMusicValue(samples, 1.0f));
    }
    void Stopped() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }

    CaptureFormat Format() const {
        std::lock_guard lock(mutex_);
        return format_;
    }
    int Loudest() const {
        std::lock_guard lock(mutex_);
        return loudest_;
    }
    bool HasStopped() const {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    // Mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    CaptureFormat format_;
    int loudest_ = 0;
    bool stopped_ = false;
};

TEST(PulseAudioCapture, HearsTheToneAsSixteenBitSamples) {
    LoudnessOwner owner;
    // The proxy forwards to member functions of `owner`; all three are registered before Start.
    AudioCapture::Proxy<LoudnessOwner> proxy(owner);
    proxy.RegisterFormat(&LoudnessOwner::Format);
    proxy.RegisterData(&LoudnessOwner::Data);
    proxy.RegisterStop(&LoudnessOwner::Stopped);

    TonePlayer tone(kDefaultSink, 1000.0, 0.5);
    ASSERT_TRUE(tone.Playing());
    AudioCapture capture;
    ASSERT_TRUE(capture.Start(proxy, 33));
    // Half of full scale is 16384: at most 64 in steps of 256.
    EXPECT_TRUE(WaitUntil([&] { return owner.Loudest() >= 20; }));
    // The capture's record stream appears at the server under the media name "Keyboard music"
    // while levels are wanted.
    EXPECT_TRUE(RecordStreamListed("Keyboard music"));

    // Nobody needs the levels: the stream leaves the server, and comes back when wanted.
    capture.SetLevelsWanted(false);
    EXPECT_TRUE(WaitUntil([&] { return !RecordStreamListed("Keyboard music"); }));
    capture.SetLevelsWanted(true);
    EXPECT_TRUE(WaitUntil([&] { return RecordStreamListed("Keyboard music"); }));
    capture.Stop();

    // Two above the 64 that a half-scale tone can give, leaving a little room for rounding.
    EXPECT_LE(owner.Loudest(), 66);
    // Stop must have reached the registered stop callback.
    EXPECT_TRUE(owner.HasStopped());
    const CaptureFormat format = owner.Format();
    EXPECT_EQ(format.type, SampleType::Int16);
    EXPECT_EQ(format.bits_per_sample, 16);
    // Sixteen-bit samples take two bytes per channel: stereo gives a block of 4 bytes and, at
    // 48000 Hz, 192000 bytes a second.
    EXPECT_EQ(format.block_size, 2 * format.channels);
    EXPECT_EQ(format.bytes_per_second, format.block_size * format.sample_rate);
    EXPECT_GT(format.sample_rate, 0);
}

}  // namespace
}  // namespace tastrel
