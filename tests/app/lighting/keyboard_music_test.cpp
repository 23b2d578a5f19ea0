// On-keyboard music: the loudness value of a packet and the level report the keyboard receives.

#include "app/lighting/keyboard_music.h"
#include "emulator/emulated_models.h"
#include "tests/app/lighting/emulated_keyboard.h"

#include <gtest/gtest.h>

#include <limits>

namespace tastrel {
namespace {

// Ten samples whose first (the tenth from the end) is `sample`, the rest loud noise that must not count.
std::vector<std::int16_t> TenthFromEnd(std::int16_t sample, std::size_t length = 10) {
    // The filler of 30000 would read as 30000 / 256 ≈ 117, so any wrong sample shows in the
    // result.
    std::vector<std::int16_t> samples(length, 30000);
    // Needs length ≥ 10.
    samples[length - 10] = sample;
    return samples;
}

TEST(KeyboardMusicValue, TheTenthSampleFromTheEndInSteps256) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        float sensitivity;
        int expected;
    };
    // Traced: 62 × 256 / 256 = 62, and × 2 gives 124. 40 × 256 + 255 drops its remainder and gives
    // 40. 5 × 0.5 = 2.5 truncates to 2. 100 × 4 = 400 is held to 255. The size of −32768 is 32768,
    // and 32768 / 256 gives 128.
    const Case cases[] = {
        {"62 × 256 at sensitivity 2", TenthFromEnd(62 * 256), 2.0f, 124},
        {"a negative sample counts by its size", TenthFromEnd(-62 * 256), 2.0f, 124},
        {"a longer packet", TenthFromEnd(40 * 256 + 255, 300), 1.0f, 40},
        {"sensitivity 0.5 truncates", TenthFromEnd(5 * 256), 0.5f, 2},
        {"held to 255", TenthFromEnd(100 * 256), 4.0f, 255},
        {"the most negative sample", TenthFromEnd(std::numeric_limits<std::int16_t>::min()), 1.0f, 128},
        {"nine samples", std::vector<std::int16_t>(9, 30000), 1.0f, 0},
        {"no samples", {}, 1.0f, 0},
        {"a negative sensitivity", TenthFromEnd(62 * 256), -1.0f, 0},
        {"a huge sensitivity", TenthFromEnd(1 * 256), 1e30f, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyboardMusicValue(c.samples, c.sensitivity), c.expected) << c.name;
}

TEST(KeyboardMusic, SendsTheLevelWithEffectAndColourWithoutPacing) {
    testing::EmulatedKeyboard keyboard(TastrelK1Model());
    KeyboardMusic music;
    music.SetEffect(2);
    music.SetColourIndex(6);
    music.SetSensitivity(2.0f);

    ASSERT_TRUE(music.Send(keyboard.Manager(), TenthFromEnd(62 * 256)));
    // The fourth field goes from 1 here to 2 after the second send.
    EXPECT_EQ(keyboard.State().music, (MusicState{2, 6, 124, 1}));
    ASSERT_EQ(keyboard.Trace().size(), 1u);
    // The report ends with effect, colour index and level, in that order.
    EXPECT_EQ(keyboard.Trace()[0].bytes, (std::vector<std::uint8_t>{0x07, 0x23, 0x45, 0x67, 0x89, 2, 6, 124}));
    // Nothing paces the music report.
    EXPECT_TRUE(keyboard.Sleeper().Pauses().empty());

    ASSERT_TRUE(music.Send(keyboard.Manager(), {}));
    EXPECT_EQ(keyboard.State().music, (MusicState{2, 6, 0, 2})) << "an empty packet sends level 0";
}

TEST(KeyboardMusic, FailsWithoutAKeyboard) {
    testing::EmulatedKeyboard keyboard(TastrelK1Model());
    // With every device closed the manager has nothing to send to, so Send reports failure.
    keyboard.Manager().CloseAll();
    EXPECT_FALSE(KeyboardMusic().Send(keyboard.Manager(), TenthFromEnd(1000)));
}

}  // namespace
}  // namespace tastrel
