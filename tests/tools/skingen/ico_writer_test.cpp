/*
 * Checks the ICO encoder in two ways: by decoding its output with gdk-pixbuf, and by reading the
 * directory bytes by hand. For each size, a straight-alpha pattern is encoded as the only entry
 * and compared pixel by pixel, with colour ignored wherever alpha is zero. A three-entry file has
 * its header, size bytes, bit depth, offsets and lengths walked until the offsets account for
 * every byte. Empty, zero-sized, oversized or short entries must each give an empty result.
 */
#include "tools/skingen/ico_writer.h"

#include <gtest/gtest.h>

#include "tests/tools/skingen/pixbuf_reader.h"

namespace tastrel::skingen {
namespace {

// Straight-alpha test pattern: opaque, half-transparent and fully transparent areas with colours
// that change along both axes, so flipped rows or swapped channels show.
IcoEntry Pattern(int size) {
    IcoEntry entry{size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Columns split into thirds. The left third is opaque and the middle is 0x80, while
            // the right third is opaque on even rows and transparent on odd ones. For size 16,
            // size/3 is 5 and 2*size/3 is 10, so x 0–4 are opaque, 5–9 are half, and 10–15 are
            // striped.
            const std::uint32_t alpha = x < size / 3 ? 0xFF : x < 2 * size / 3 ? 0x80 : (y % 2 ? 0 : 0xFF);
            const std::uint32_t r = std::uint32_t(x * 255 / size), g = std::uint32_t(y * 255 / size), b = 0x5A;
            // A transparent pixel is stored as 0 in all channels, so no colour is implied where
            // the test will not compare it.
            entry.argb.push_back(alpha == 0 ? 0 : (alpha << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return entry;
}

// Rotates 0xAARRGGBB into the reader's 0xRRGGBBAA layout. For example, 0x80FF0000 becomes
// 0xFF000080.
std::uint32_t ToRgba(std::uint32_t argb) { return (argb << 8) | (argb >> 24); }

// One entry per file so the decoder has no choice of entry; 20 and 1 need padded mask rows.
TEST(IcoWriter, EntriesDecodeToTheirExactPixels) {
    for (int size : {1, 16, 20, 48, 256}) {
        const IcoEntry entry = Pattern(size);
        std::string error;
        const test::Picture picture = test::ReadPicture(EncodeIco({entry}), &error);
        ASSERT_EQ(picture.width, size) << error;
        ASSERT_EQ(picture.height, size);
        for (int i = 0; i < size * size; ++i) {
            const std::uint32_t want = entry.argb[i];
            // Under zero alpha only the alpha is checked, because the colour the decoder returns
            // there is not fixed.
            if ((want >> 24) == 0) {
                ASSERT_EQ(test::Picture::Alpha(picture.rgba[i]), 0) << "size " << size << " pixel " << i;
            } else {
                ASSERT_EQ(picture.rgba[i], ToRgba(want)) << "size " << size << " pixel " << i;
            }
        }
    }
}

TEST(IcoWriter, DirectoryDescribesEveryEntry) {
    const std::vector<IcoEntry> entries = {Pattern(16), Pattern(32), Pattern(256)};
    const std::vector<std::uint8_t> file = EncodeIco(entries);
    ASSERT_GE(file.size(), 6u + 3 * 16);
    // Little-endian 16-bit read. The dword lambda below combines two of these, low word first.
    auto word = [&](std::size_t at) { return file[at] | (file[at + 1] << 8); };
    auto dword = [&](std::size_t at) { return std::uint32_t(word(at)) | (std::uint32_t(word(at + 2)) << 16); };
    EXPECT_EQ(word(2), 1);  // icon
    ASSERT_EQ(word(4), 3);
    // The header is 6 bytes and each directory record is 16, so the first image starts at 6 + 3 ×
    // 16 = 54.
    std::uint32_t expected_offset = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = 6 + 16 * i;
        const int size = entries[i].size;
        // The width byte holds 0 for a 256-pixel entry, since 256 does not fit in a byte.
        EXPECT_EQ(file[at], size == 256 ? 0 : size) << "entry " << i;
        EXPECT_EQ(word(at + 6), 32);
        EXPECT_EQ(dword(at + 12), expected_offset);
        // The offset is dereferenced again: the first dword of each image must be 40.
        EXPECT_EQ(dword(dword(at + 12)), 40u) << "entry " << i << " starts with its bitmap header";
        // Adds this entry's byte length (at +8). Images are expected back to back, so the running
        // offset must end at the file size.
        expected_offset += dword(at + 8);
    }
    EXPECT_EQ(expected_offset, file.size());
    // With several entries the decoder picks the largest.
    EXPECT_EQ(test::ReadPicture(file).width, 256);
}

TEST(IcoWriter, RefusesInvalidEntries) {
    // Rejected inputs: no entries, a zero size, a size above 256, and pixels one short of size². A
    // single bad entry among good ones empties the whole result.
    EXPECT_TRUE(EncodeIco({}).empty());
    EXPECT_TRUE(EncodeIco({IcoEntry{0, {}}}).empty());
    IcoEntry too_big = Pattern(16);
    too_big.size = 257;
    EXPECT_TRUE(EncodeIco({too_big}).empty());
    IcoEntry short_pixels = Pattern(16);
    short_pixels.argb.pop_back();
    EXPECT_TRUE(EncodeIco({Pattern(16), short_pixels}).empty());
}

}  // namespace
}  // namespace tastrel::skingen
