/*
 * Checks, byte for byte, what the light and control report builders produce, with no device
 * involved. Feature reports here list eight bytes starting with 7, and output reports start with 0
 * and a command byte. Framed payloads start with the header 0xBB 0xAA 0x99 0x88 and must be zero
 * after their content. The two helpers compare a leading run of bytes and check that a tail is all
 * zero. Colour tables and stream buffers are split into 60-byte chunks, each headed by its length
 * and a two-byte offset.
 */
#include "app/device/control_reports.h"
#include "app/device/light_reports.h"
#include "tests/app/device/store_rows.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Light;

// Copies the first count bytes of the report; count must not exceed N.
template <std::size_t N>
Bytes Head(const std::array<std::uint8_t, N>& report, std::size_t count) {
    return Bytes(report.begin(), report.begin() + count);
}

// Returns true when every byte from index from to the end is zero. With from equal to N there is
// nothing to check, and the result is true.
template <std::size_t N>
bool ZeroFrom(const std::array<std::uint8_t, N>& report, std::size_t from) {
    return std::all_of(report.begin() + from, report.end(), [](std::uint8_t b) { return b == 0; });
}

constexpr int kUserLight = 0x100;
// ColorRef values keep red in the low byte, so 0x0000FF is pure red.
constexpr int kRed = 0x0000FF;
constexpr int kSomeColour = 0x00302010;  // red 0x10, green 0x20, blue 0x30

struct FeatureLightCase {
    const char* name;
    LightRecord light;
    int slot;
    FeatureReport feature;
    Bytes frame;  // payload bytes 4..10
};

// Across the cases the mode byte is the stored mode minus one: mode 3 gives 0x02 and mode 9 gives
// 0x08. It sits at index 2 of the feature report, and the frame puts 0xAA just before it.
TEST(LightModeReports, FeatureFamilyByCableAndOverTheAir) {
    const FeatureLightCase cases[] = {
        {"worked example: mode 3, colour 4, speed 3, brightness 1", Light(3, 4, 1, 3, 1), 2,
         {7, 0xF7, 0x02, 0x05, 0x01, 0x02, 0x00, 0x00}, {0xAA, 0x02, 0x05, 0x01, 0x02, 0x00, 0x00}},
        {"colour 5 becomes 4 in mode 2", Light(2, 5, 2, 4, 4), 0,
         {7, 0xF7, 0x01, 0x04, 0x02, 0x03, 0x03, 0x00}, {0xAA, 0x01, 0x04, 0x02, 0x03, 0x03, 0x00}},
        {"colour 4 stays in mode 1", Light(1, 4, 0, 2, 2), 0,
         {7, 0xF7, 0x00, 0x04, 0x00, 0x01, 0x01, 0x00}, {0xAA, 0x00, 0x04, 0x00, 0x01, 0x01, 0x00}},
        {"speed and brightness 0 stay 0", Light(5, 4, 1, 0, 0), 0,
         {7, 0xF7, 0x04, 0x05, 0x01, 0x00, 0x00, 0x00}, {0xAA, 0x04, 0x05, 0x01, 0x00, 0x00, 0x00}},
        {"mode 4 sends its colour instead", Light(4, 3, 1, 3, 4), 0,
         {7, 0xF7, 0x03, 0x03, 0x10, 0x20, 0x03, 0x30}, {0xAA, 0x03, 0x03, 0x10, 0x20, 0x03, 0x30}},
        {"mode 9 sends colour index and speed as stored", Light(9, 5, 2, 3, 2), 0,
         {7, 0xF7, 0x08, 0x05, 0x02, 0x03, 0x01, 0x00}, {0xAA, 0x08, 0x05, 0x02, 0x02, 0x01, 0x00}},
        {"the user light mode sends its slot", Light(7, 0, 0, 1, 4, 1, kUserLight), 2,
         {7, 0xF7, 0x06, 0x00, 0x00, 0x00, 0x03, 0x02}, {0xAA, 0x06, 0x00, 0x00, 0x00, 0x03, 0x02}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildLightModeFeature(c.light, c.slot), c.feature) << c.name;
        const FramedPayload frame = BuildLightModeFrame(c.light, c.slot);
        EXPECT_EQ(Head(frame, 4), (Bytes{0xBB, 0xAA, 0x99, 0x88})) << c.name;
        EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 11), c.frame) << c.name;
        EXPECT_TRUE(ZeroFrom(frame, 11)) << c.name;
    }
}

TEST(LightModeReports, OutputFamilySelectsThenSetsParameters) {
    // The select report carries the mode at index 3, and nothing from index 4 on may be non-zero.
    EXPECT_EQ(Head(BuildLightModeSelect(6), 5), (Bytes{0x00, 0x88, 0x00, 0x06, 0x00}));
    EXPECT_TRUE(ZeroFrom(BuildLightModeSelect(6), 4));

    LightRecord light = Light(6, 0, 2, 3, 4);
    EXPECT_EQ(Head(BuildLightModeParameters(light), 9), (Bytes{0x00, 0x89, 0x00, 0x63, 0x10, 0x20, 0x30, 0x04, 0x00}));
    light.colorful = 0;
    light.direction = 7;  // only two bits travel
    light.speed = 0x13;   // and four of the speed
    // Direction 7 keeps only its low two bits and speed 0x13 only its low four, so both travel as
    // 3 and byte 3 reads 0x33 once colorful is off.
    EXPECT_EQ(BuildLightModeParameters(light)[3], 0x33);
}

TEST(LightModeReports, UserLightSlotOfTheOutputFamily) {
    // The last byte is 1 only when the light's slot field equals the user light value; a slot
    // field of 0x01 gives 0.
    EXPECT_EQ(BuildUserLightSlotReport(Light(8, 0, 0, 2, 4, 1, kUserLight), 1), (FeatureReport{7, 0xFF, 0xFF, 7, 4, 2, 0, 1}));
    EXPECT_EQ(BuildUserLightSlotReport(Light(8, 0, 0, 2, 4, 1, 0x01), 1), (FeatureReport{7, 0xFF, 0xFF, 7, 4, 2, 0, 0}));
}

TEST(KeyColourReports, FourBytesPerLightIndexInEightChunks) {
    const KeyColour colours[] = {
        {0, quorvi::ColorRef(kRed)},
        {5, quorvi::ColorRef(0x00112233)},
        {5, quorvi::ColorRef(kSomeColour)},  // the later key with the same index wins
        {109, quorvi::ColorRef(0x00FF0000)},
        {150, quorvi::ColorRef(kRed)},  // past the table
        {-1, quorvi::ColorRef(kRed)},
    };
    // Each light index has four bytes at offset 4 × index: red, green, blue, then 0xFF. Index 5
    // sits at 20 and index 109 at 436, while indices 150 and -1 leave the table untouched.
    const ColourBuffer table = BuildKeyColourTable(colours);
    EXPECT_EQ(Head(table, 4), (Bytes{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(Bytes(table.begin() + 20, table.begin() + 24), (Bytes{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(Bytes(table.begin() + 436, table.begin() + 440), (Bytes{0x00, 0x00, 0xFF, 0xFF}));

    const auto reports = BuildKeyColourReports(table);
    ASSERT_EQ(reports.size(), 8u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const std::size_t offset = 60 * i;
        // 110 indices × 4 = 440 bytes make seven 60-byte chunks and a last chunk of 20. Each
        // header gives the chunk length and then the offset, low byte first.
        EXPECT_EQ(Head(reports[i], 5), (Bytes{0, 0x8B, std::uint8_t(i == 7 ? 20 : 60), std::uint8_t(offset & 0xFF),
                                             std::uint8_t(offset >> 8)}));
        EXPECT_TRUE(std::equal(reports[i].begin() + 5, reports[i].end(), table.begin() + offset)) << "chunk " << i;
    }
}

TEST(StreamReports, ThreeBytesPerLightIndexInSixChunks) {
    EXPECT_EQ(Head(BuildStreamModeReport(), 5), (Bytes{0x00, 0xF0, 0xF4, 0x01, 0x00}));

    const KeyColour colours[] = {{1, quorvi::ColorRef(kSomeColour)}, {109, quorvi::ColorRef(kRed)}, {200, quorvi::ColorRef(kRed)}};
    // The stream buffer uses three bytes per index, without the 0xFF: index 1 sits at 3, index 109
    // at 327, and index 200 is dropped.
    const ColourBuffer buffer = BuildStreamBuffer(colours);
    EXPECT_EQ(Bytes(buffer.begin() + 3, buffer.begin() + 6), (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(Bytes(buffer.begin() + 327, buffer.begin() + 330), (Bytes{0xFF, 0x00, 0x00}));

    const auto reports = BuildStreamReports(buffer);
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(Head(reports[0], 5), (Bytes{0, 0xF1, 60, 0, 0}));
    // 330 bytes make five chunks of 60 and a sixth of 30 at offset 300 = 0x012C. Index 109 sits at
    // 327 − 300 = 27 within that last chunk.
    EXPECT_EQ(Head(reports[5], 5), (Bytes{0, 0xF1, 30, 0x2C, 0x01}));
    EXPECT_EQ(Bytes(reports[5].begin() + 5 + 27, reports[5].begin() + 5 + 30), (Bytes{0xFF, 0x00, 0x00}));
}

TEST(MusicLevelReport, CarriesSignatureModeColourAndHeldLevel) {
    EXPECT_EQ(BuildMusicLevelReport(2, 6, 124), (FeatureReport{7, 0x23, 0x45, 0x67, 0x89, 2, 6, 124}));
    // The level is clamped to 0..255, so 300 gives 255 and -4 gives 0.
    EXPECT_EQ(BuildMusicLevelReport(1, 0, 300)[7], 255);
    EXPECT_EQ(BuildMusicLevelReport(1, 0, -4)[7], 0);
}

TEST(ControlReports, QueriesAndResets) {
    EXPECT_EQ(BuildSlotTableQuery(), (FeatureReport{7, 0xFB, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BuildFirmwareVersionQuery(), (FeatureReport{7, 0xFD, 0, 0, 0, 0, 0, 0}));
    // Bytes 1 and 2 form the version, high byte first: 0x01 and 0x02 give 0x0102, which is 258.
    EXPECT_EQ(ParseFirmwareVersion(FeatureReport{7, 0x01, 0x02}), 0x0102);
    EXPECT_EQ(ParseFirmwareVersion(FeatureReport{7, 0x01, 0x02}), 258);
    EXPECT_EQ(BuildFeatureResetReport(), (FeatureReport{7, 0xF0, 0xAA, 0, 0, 0, 0, 0}));

    const FramedPayload request = BuildResetRequestFrame();
    // The request frame holds six 0xAA bytes after the header, while the end frame holds nothing
    // after it.
    EXPECT_EQ(Head(request, 10), (Bytes{0xBB, 0xAA, 0x99, 0x88, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_TRUE(ZeroFrom(request, 10));
    const FramedPayload end = BuildResetEndFrame();
    EXPECT_EQ(Head(end, 4), (Bytes{0xBB, 0xAA, 0x99, 0x88}));
    EXPECT_TRUE(ZeroFrom(end, 4));

    const OutputReport reset = BuildOutputResetReport();
    EXPECT_EQ(Head(reset, 5), (Bytes{0x00, 0xFF, 0xFE, 0xAA, 0xFF}));
    EXPECT_TRUE(ZeroFrom(reset, 5));
}

}  // namespace
}  // namespace tastrel
