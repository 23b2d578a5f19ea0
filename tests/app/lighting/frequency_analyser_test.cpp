// The frequency analysis of one frame: how captured packets fill the sample window, the decay, both
// smoothing modes, and where a pure tone shows.

#include "app/lighting/level_smoothing.h"
#include "app/lighting/frequency_analyser.h"
#include "tests/app/lighting/scripted_loopback_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tastrel {
namespace {

using testing::StereoSine;

constexpr int kRate = 48000;
constexpr std::size_t kPacketFrames = 480;  // 10 ms

// Copies the floats' raw bytes in native order. The guard keeps a possibly null data() pointer
// away from memcpy.
std::vector<std::uint8_t> Bytes(const std::vector<float>& floats) {
    std::vector<std::uint8_t> bytes(floats.size() * sizeof(float));
    if (!bytes.empty()) std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

class FrequencyAnalyserTest : public ::testing::Test {
protected:
    void Feed(const std::vector<float>& floats, std::size_t frames) { analyser.FeedPacket(Bytes(floats), frames); }

    // One frame as the visualizer runs it, with 10 ms of the given sound.
    void Frame(const std::vector<float>& packet) {
        analyser.Decay();
        // Stereo packets carry two floats per frame.
        Feed(packet, packet.size() / 2);
        analyser.Analyse();
    }

    void PlayTone(int frames) {
        // Each packet starts i × 480 frames in, so the tone runs on from one frame to the next.
        for (int i = 0; i < frames; ++i) Frame(StereoSine(1000.0, 0.2, kRate, kPacketFrames, i * kPacketFrames));
    }

    FrequencyAnalyser analyser;
};

TEST_F(FrequencyAnalyserTest, EveryFourFloatsBecomeOneValueStandingTwice) {
    analyser.Settings().gain = 10;
    struct Case {
        const char* name;
        std::vector<float> floats;
        std::size_t frames;
        // Worked through the first case: the floats sum to 1.0, and 1.0 × 0.25 × 2 × 10 gives 5.0.
        float expected;  // the newest value, (sum of four floats) × 0.25 × 2 × gain
    };
    const Case cases[] = {
        {"two stereo frames", {0.1f, 0.2f, 0.3f, 0.4f}, 2, (0.1f + 0.2f + 0.3f + 0.4f) * 5.0f},
        {"one stereo frame: the missing floats count as silence", {0.5f, 0.25f}, 1, 0.75f * 5.0f},
        {"nine mono frames: the third group has one float", {1, 1, 1, 1, 1, 1, 1, 1, 0.2f}, 9, 0.2f * 5.0f},
    };
    for (const Case& c : cases) {
        // A fresh analyser per case keeps an earlier case's values from shifting into the window's
        // end.
        FrequencyAnalyser fresh;
        fresh.Settings().gain = 10;
        fresh.FeedPacket(Bytes(c.floats), c.frames);
        const auto window = fresh.Window();
        // Indices 510 and 511 are the two newest places of the 512-value window.
        EXPECT_FLOAT_EQ(window[510], c.expected) << c.name;
        EXPECT_FLOAT_EQ(window[511], c.expected) << c.name;
    }
}

TEST_F(FrequencyAnalyserTest, PacketsShiftTheWindowByTwoPerGroup) {
    analyser.Settings().gain = 1;
    Feed({2, 2, 2, 2}, 2);  // one group: value 4
    Feed({1, 1, 1, 1, 3, 3, 3, 3}, 8);  // two groups of four frames: values 2 and 6
    const auto window = analyser.Window();
    const std::vector<float> tail(window.end() - 6, window.end());
    EXPECT_EQ(tail, (std::vector<float>{4, 4, 2, 2, 6, 6}));
    // Three groups give only six values, so the place just before them is still empty.
    EXPECT_EQ(window[505], 0.0f);

    Feed({}, 0);
    EXPECT_EQ(analyser.Window()[511], 6.0f) << "an empty packet adds nothing";
}

TEST_F(FrequencyAnalyserTest, APacketLongerThanTheWindowLeavesItsNewest256Values) {
    analyser.Settings().gain = 1;
    // 1200 frames make 300 groups, which read the first 1200 floats of the packet.
    std::vector<float> floats(4 * 300);
    // Group g holds four copies of g: 4g × 0.25 × 2 gives 2g. The 300 groups make 600 values, and
    // the window keeps the newest 256 groups, which start at group 300 − 256 = 44.
    for (std::size_t group = 0; group < 300; ++group) std::fill_n(&floats[4 * group], 4, static_cast<float>(group));
    Feed(floats, 1200);
    const auto window = analyser.Window();
    EXPECT_EQ(window[0], 2.0f * 44) << "group 44 is the oldest of the last 256";
    EXPECT_EQ(window[511], 2.0f * 299);
}

TEST_F(FrequencyAnalyserTest, AToneLightsItsOwnColumns) {
    PlayTone(8);
    const auto& levels = analyser.Displayed();
    // 1 kHz in a 512-point transform at 48 kHz falls between bins 10 and 11: columns 40..47.
    const auto loudest = std::max_element(levels.begin(), levels.end()) - levels.begin();
    EXPECT_GE(loudest, 40);
    EXPECT_LE(loudest, 47);
    EXPECT_GT(levels[loudest], 0.7f);
    // Every column from 128 on must stay dark.
    EXPECT_LT(*std::max_element(levels.begin() + 128, levels.end()), 0.01f) << "far from the tone nothing shows";
}

TEST_F(FrequencyAnalyserTest, SilenceLetsLevelsFallByTheDecay) {
    // Without smoothing, each displayed column follows only its own bin, so the decay can be
    // checked column by column.
    analyser.Settings().smoothing = Smoothing::None;
    PlayTone(8);
    const std::vector<float> silence(2 * kPacketFrames, 0.0f);
    // The window still holds the tone for a frame; from then on only the decay acts.
    Frame(silence);
    for (int frame = 0; frame < 5; ++frame) {
        const auto before = analyser.Displayed();
        Frame(silence);
        for (std::size_t column = 0; column < before.size(); ++column) {
            // Each silent frame keeps 80 % of the level: 1.0 becomes 0.8, then 0.64.
            ASSERT_FLOAT_EQ(analyser.Displayed()[column], before[column] * 80 / 100.0f) << "column " << column;
        }
    }
}

TEST_F(FrequencyAnalyserTest, ClearedLevelsStartFromNothing) {
    PlayTone(4);
    analyser.ClearLevels();
    // ClearLevels empties both the bin levels and the displayed levels.
    EXPECT_EQ(*std::max_element(analyser.BinLevels().begin(), analyser.BinLevels().end()), 0.0f);
    EXPECT_EQ(*std::max_element(analyser.Displayed().begin(), analyser.Displayed().end()), 0.0f);
}

TEST(LevelSmoothing, MovingAverageSpreadsOneColumnOverSeventeen) {
    std::array<float, 256> levels{};
    levels[100] = 1.0f;
    // Width 8 averages 2 × 8 + 1 = 17 columns. Column 100 spreads over 92..108 at 1/17 ≈ 0.059
    // each, which is above 1/64 ≈ 0.016.
    SmoothMovingAverage(levels, 8);

    // Only columns whose level exceeds the lowest bar row's height, 1/64, show.
    std::vector<int> shown;
    for (int column = 0; column < 256; ++column) {
        if (levels[column] > 1.0f / 64) shown.push_back(column);
    }
    ASSERT_EQ(shown.size(), 17u);
    EXPECT_EQ(shown.front(), 92);
    EXPECT_EQ(shown.back(), 108);
    EXPECT_EQ(levels[91], 0.0f) << "the left side is untouched past the width";
    EXPECT_FLOAT_EQ(levels[92], 1.0f / 17);
}

TEST(LevelSmoothing, MovingAverageKeepsAnEvenLevelAndAveragesTheEdges) {
    std::array<float, 256> even;
    even.fill(0.4f);
    SmoothMovingAverage(even, 8);
    // Near rather than equal, because summing floats rounds.
    for (float level : even) ASSERT_NEAR(level, 0.4f, 1e-6f);

    std::array<float, 256> edge{};
    edge[0] = 9.0f;
    edge[255] = 9.0f;
    SmoothMovingAverage(edge, 8);
    // At the edges the span is cut to the columns that exist and divided by their count: 9 / 9 =
    // 1.
    EXPECT_FLOAT_EQ(edge[0], 1.0f) << "column 0 averages columns 0..8";
    EXPECT_FLOAT_EQ(edge[255], 1.0f) << "column 255 averages columns 247..255";
}

TEST(LevelSmoothing, BlockAverageEvensEachBlock) {
    std::array<float, 256> levels{};
    levels[20] = 8.0f;
    levels[250] = 16.0f;
    SmoothBlocks(levels, 8);
    // Column 20 lies in the block 16..23, so 8 / 8 = 1. Column 250 lies in 248..255, so 16 / 8 =
    // 2.
    for (int column = 16; column < 24; ++column) EXPECT_FLOAT_EQ(levels[column], 1.0f) << column;
    EXPECT_EQ(levels[15], 0.0f);
    EXPECT_EQ(levels[24], 0.0f);
    for (int column = 248; column < 256; ++column) EXPECT_FLOAT_EQ(levels[column], 2.0f) << column;
}

TEST(LevelSmoothing, WidthsThatDoNotFitLeaveTheLevelsAlone) {
    std::array<float, 256> levels{};
    levels[7] = 3.0f;
    // The moving average refuses width 128 as well as widths that are zero, negative or past the
    // array. Blocks are tried only with 0 and 257.
    for (int width : {0, -1, 128, 300}) {
        auto copy = levels;
        SmoothMovingAverage(copy, width);
        EXPECT_EQ(copy, levels) << "moving average, width " << width;
    }
    for (int width : {0, 257}) {
        auto copy = levels;
        SmoothBlocks(copy, width);
        EXPECT_EQ(copy, levels) << "blocks, width " << width;
    }
}

}  // namespace
}  // namespace tastrel
