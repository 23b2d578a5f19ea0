/*
 * Round-trip and validation tests for the skin generator's GIF encoder. Animations built from
 * index pixels and a distinct palette are encoded, decoded again frame by frame and compared pixel
 * by pixel. Separate tests check the file's framing and that malformed animations give an empty
 * result.
 */
#include "tools/skingen/gif_writer.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/tools/skingen/pixbuf_reader.h"

namespace tastrel::skingen {
namespace {

using test::ReadAnimationFrames;

// A palette whose entries are all different, so every index can be recognised after decoding.
std::vector<std::uint32_t> DistinctPalette(int entries) {
    std::vector<std::uint32_t> palette;
    // Entry i is i * 0x010305 + 0x102030, kept to 24 bits; entry 1, for example, is 0x112335.
    for (int i = 0; i < entries; ++i) palette.push_back(std::uint32_t(i * 0x010305 + 0x102030) & 0xFFFFFF);
    return palette;
}

enum class Pattern { Solid, Stripes, Noise };

std::vector<std::uint8_t> Pixels(int w, int h, int colours, Pattern pattern, int seed) {
    std::vector<std::uint8_t> pixels(std::size_t(w) * h);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        switch (pattern) {
        // Frames are seeded with f + 1, so with more than one colour, neighbouring frames get
        // different indices.
        case Pattern::Solid: pixels[i] = std::uint8_t(seed % colours); break;
        // Runs of 7 equal pixels, shifted by the seed: with 3 colours and seed 1, pixels 0 to 6
        // are index 1 and pixels 7 to 13 are index 2.
        case Pattern::Stripes: pixels[i] = std::uint8_t((i / 7 + seed) % colours); break;
        // The fixed seed makes the noise the same on every run.
        case Pattern::Noise: pixels[i] = std::uint8_t(random() % colours); break;
        }
    }
    return pixels;
}

struct RoundTripCase {
    const char* name;
    int width, height, colours, frames;
    Pattern pattern;
    int transparent_index;
};

// Lets GoogleTest print the case by its name in failure messages.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class GifRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Every frame decodes to exactly the colours encoded, in order, with its delay, and the animation
// loops back to the first frame.
TEST_P(GifRoundTrip, DecodesEveryFrameExactly) {
    const RoundTripCase& c = GetParam();
    GifAnimation animation;
    animation.width = c.width;
    animation.height = c.height;
    animation.palette = DistinctPalette(c.colours);
    animation.transparent_index = c.transparent_index;
    for (int f = 0; f < c.frames; ++f) {
        // Delays are 4 + f centiseconds, so every frame has a different delay and a mix-up would
        // show.
        animation.frames.push_back({Pixels(c.width, c.height, c.colours, c.pattern, f + 1), 4 + f});
    }
    const std::vector<std::uint8_t> file = EncodeGif(animation);
    ASSERT_FALSE(file.empty());

    // One frame more than was encoded is requested; the extra frame must equal frame 0, which
    // shows that the animation loops.
    const auto decoded = ReadAnimationFrames(file, c.frames + 1);
    ASSERT_EQ(decoded.size(), std::size_t(c.frames + 1));
    for (int f = 0; f <= c.frames; ++f) {
        const GifFrame& expected = animation.frames[f % c.frames];
        const test::Picture& picture = decoded[f].picture;
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        if (c.frames > 1) {
            // Delays are checked only for animations of more than one frame; the decoder reports
            // milliseconds, ten per centisecond.
            EXPECT_EQ(decoded[f].delay_ms, expected.delay_centiseconds * 10) << "frame " << f;
        }
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            const int index = expected.pixels[i];
            const std::uint32_t want =
                index == c.transparent_index ? 0u : (animation.palette[index] << 8) | 0xFF;
            const std::uint32_t got = picture.rgba[i];
            // Transparent pixels are checked by alpha alone, so any earlier frame showing through
            // would fail the check.
            if (want == 0u) {
                ASSERT_EQ(test::Picture::Alpha(got), 0) << "frame " << f << " pixel " << i;
            } else {
                ASSERT_EQ(got, want) << "frame " << f << " pixel " << i;
            }
        }
    }
}

// Noise fills the 4096-entry code table many times over, so the table resets and every code width
// from the minimum to 12 bits is exercised; odd palette sizes are padded to a power of two.
INSTANTIATE_TEST_SUITE_P(Shapes, GifRoundTrip,
                         ::testing::Values(RoundTripCase{"OnePixel", 1, 1, 1, 1, Pattern::Solid, -1},
                                           RoundTripCase{"ThreeColoursPadded", 3, 5, 3, 2, Pattern::Stripes, -1},
                                           RoundTripCase{"LongSingleColourRun", 200, 150, 2, 2, Pattern::Solid, -1},
                                           RoundTripCase{"NoiseFullPalette", 257, 131, 256, 3, Pattern::Noise, -1},
                                           RoundTripCase{"NoiseSmallPalette", 181, 97, 5, 2, Pattern::Noise, -1},
                                           RoundTripCase{"TransparentDoesNotGhost", 40, 30, 4, 4, Pattern::Stripes, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifWriter, WritesHeaderLoopExtensionAndTrailer) {
    // Fields in order: width, height, palette, transparent index (-1 for none), loop count, and
    // frames of {pixels, delay in centiseconds}.
    GifAnimation animation{2, 2, {0xFF0000, 0x00FF00}, -1, 3, {{{0, 1, 1, 0}, 10}}};
    const std::vector<std::uint8_t> file = EncodeGif(animation);
    ASSERT_GT(file.size(), 40u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    const std::string text(file.begin(), file.end());
    const std::size_t netscape = text.find("NETSCAPE2.0");
    ASSERT_NE(netscape, std::string::npos);
    EXPECT_EQ(file[netscape + 13], 3);  // the loop count, little-endian
    EXPECT_EQ(file[netscape + 14], 0);
    EXPECT_EQ(file.back(), 0x3B);
}

TEST(GifWriter, RefusesInvalidAnimations) {
    const GifAnimation valid{2, 2, {0x000000, 0xFFFFFF}, -1, 0, {{{0, 1, 1, 0}, 5}}};
    ASSERT_FALSE(EncodeGif(valid).empty());
    struct Case {
        const char* what;
        void (*spoil)(GifAnimation&);
    };
    const Case cases[] = {
        {"no frames", [](GifAnimation& a) { a.frames.clear(); }},
        {"zero width", [](GifAnimation& a) { a.width = 0; }},
        {"width past 65535", [](GifAnimation& a) { a.width = 70000; }},
        {"empty palette", [](GifAnimation& a) { a.palette.clear(); }},
        {"palette of 257", [](GifAnimation& a) { a.palette.assign(257, 0); }},
        {"frame of the wrong size", [](GifAnimation& a) { a.frames[0].pixels.pop_back(); }},
        {"index past the palette", [](GifAnimation& a) { a.frames[0].pixels[3] = 2; }},
        {"transparent index past the palette", [](GifAnimation& a) { a.transparent_index = 2; }},
        {"negative delay", [](GifAnimation& a) { a.frames[0].delay_centiseconds = -1; }},
    };
    for (const Case& c : cases) {
        // Each case spoils one field of a copy of the valid animation, so each refusal comes from
        // that field alone.
        GifAnimation spoiled = valid;
        c.spoil(spoiled);
        EXPECT_TRUE(EncodeGif(spoiled).empty()) << c.what;
    }
}

}  // namespace
}  // namespace tastrel::skingen
