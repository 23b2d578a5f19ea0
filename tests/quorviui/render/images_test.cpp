#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "quorviui/render/image_cache.h"
#include "quorviui/render/mimage_list.h"
#include "quorviui/render/mrender.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;

const Argb kRed(0xFFFF0000), kGreen(0xFF00FF00), kBlue(0xFF0000FF), kGrey(0xFF808080);

// A GIF of `colours.size()` frames of w x h pixels, frame i filled with colours[i]. The image data
// is written as literal codes with a clear code before each run, so no LZW dictionary is needed.
std::vector<unsigned char> MakeGif(int w, int h, const std::vector<Argb>& colours) {
    std::vector<unsigned char> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    put16(w);
    put16(h);
    out.push_back(0xF7);  // global colour table of 256 entries
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        const Argb c = i < int(colours.size()) ? colours[std::size_t(i)] : Argb(0xFF000000);
        out.push_back(c.R());
        out.push_back(c.G());
        out.push_back(c.B());
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    out.insert(out.end(), std::begin(loop), std::end(loop));
    for (std::size_t f = 0; f < colours.size(); ++f) {
        const unsigned char control[] = {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0};  // 100 ms, keep the frame
        out.insert(out.end(), std::begin(control), std::end(control));
        out.push_back(0x2C);
        put16(0);
        put16(0);
        put16(w);
        put16(h);
        out.push_back(0);
        out.push_back(8);  // LZW minimum code size
        // 9-bit codes: clear (256), then the pixels, a clear after every 254 pixels, then end (257).
        std::vector<int> codes = {256};
        for (int i = 0; i < w * h; ++i) {
            if (i > 0 && i % 254 == 0) codes.push_back(256);
            codes.push_back(int(f));
        }
        codes.push_back(257);
        std::vector<unsigned char> data;
        std::uint32_t bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= std::uint32_t(code) << count;
            count += 9;
            while (count >= 8) {
                data.push_back(std::uint8_t(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) data.push_back(std::uint8_t(bits & 0xFF));
        for (std::size_t pos = 0; pos < data.size(); pos += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + long(pos), data.begin() + long(pos + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

class ImagesTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(ImagesTest, SecondRequestOfANameSharesTheFirstEntryAndItsFrameWidth) {
    const std::string path = ui.WriteSkin("x.png", 10, 8, {kRed, kGreen, kBlue, kGrey});
    ImageCache cache;
    const ImgResInfo* four = cache.AddFile("x.png", path, 4);
    const ImgResInfo* two = cache.AddFile("x.png", path, 2);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four, two);
    EXPECT_EQ(two->frame_width, 10);  // a quarter of 40, from the first request
    EXPECT_EQ(two->frame_count, 4);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(four->FrameRect(2), CRect(20, 0, 30, 8));
}

TEST_F(ImagesTest, MissingFilesAreNotCachedAndZeroFramesCountAsOne) {
    ImageCache cache;
    EXPECT_EQ(cache.AddFile("none.png", ui.SkinFolder() + "none.png", 4), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
    const std::string path = ui.WriteSkin("one.png", 12, 4, {kRed});
    const ImgResInfo* info = cache.AddFile("one.png", path, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frame_count, 1);
    EXPECT_EQ(info->frame_width, 12);
}

TEST_F(ImagesTest, ResourcesAreFilesNamedByIdAndType) {
    const ResourceModule module{ui.ProgramFolder() + "res"};
    EXPECT_EQ(module.PathOf(101, "PNG"), ui.ProgramFolder() + "res/101.png");
    EXPECT_EQ(ResourceModule{}.PathOf(101, "png"), "");
    std::filesystem::create_directories(ui.ProgramFolder() + "res");
    Surface s(CSize(6, 2));
    s.WritePng(module.PathOf(7, "png"));
    ImageCache cache;
    const ImgResInfo* info = cache.AddResource(7, "PNG", 2, true, module);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frame_width, 3);
    EXPECT_EQ(info->resource_id, 7u);
    // The program's and the library's resources are kept apart.
    EXPECT_EQ(cache.AddResource(7, "PNG", 2, false, ResourceModule{ui.ProgramFolder() + "other"}), nullptr);
}

TEST_F(ImagesTest, GifFramesAreDecodedInOrder) {
    const std::string path = ui.ProgramFolder() + "anim.gif";
    const auto bytes = MakeGif(4, 3, {kRed, kGreen, kBlue});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    auto image = MRender::LoadImageFromFile(path);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->FrameCount(), 3);
    EXPECT_EQ(image->Size(), CSize(4, 3));
    EXPECT_EQ(image->Frame(0).GetPixel(1, 1), kRed);
    EXPECT_EQ(image->Frame(1).GetPixel(1, 1), kGreen);
    EXPECT_EQ(image->Frame(2).GetPixel(3, 2), kBlue);
    EXPECT_EQ(image->FrameDelayMs(0), 100);
}

TEST_F(ImagesTest, UnreadableFilesGiveNoImage) {
    const std::string path = ui.ProgramFolder() + "broken.png";
    std::ofstream(path) << "not a picture";
    EXPECT_EQ(MRender::LoadImageFromFile(path), nullptr);
    EXPECT_EQ(MRender::LoadImageFromFile(ui.ProgramFolder() + "absent.png"), nullptr);
    EXPECT_EQ(MRender::LoadImageFromIDResource(5, "png", ResourceModule{}), nullptr);
}

TEST_F(ImagesTest, ImageListInsertRules) {
    const std::string a = ui.WriteSkin("a.png", 8, 8, {kRed, kGreen});
    MImageList list;
    EXPECT_EQ(list.AddImage(a, 10, 2), 0);
    EXPECT_EQ(list.AddImage(ui.SkinFolder() + "missing.png", 11, 1), 1);  // kept, without picture
    EXPECT_EQ(list.InsertImage(-1, a, 12, 1), 2);
    struct Case {
        int index;
        std::string path;
        int result;
        int count_after;
    };
    const Case cases[] = {
        {5, a, -1, 3},   // beyond the end: nothing added
        {-2, a, -1, 3},  // below -1
        {0, "", -1, 3},  // no path
        {1, a, -1, 4},   // at an index: inserted, but the answer is -1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.InsertImage(c.index, c.path, 20, 1), c.result) << c.index;
        EXPECT_EQ(list.GetImageCount(), c.count_after) << c.index;
    }
    EXPECT_EQ(list.GetItemImageData(1)->id, 20);
    EXPECT_EQ(list.GetImagePathByID(11), ui.SkinFolder() + "missing.png");
    EXPECT_EQ(list.GetImageDataByID(11)->image, nullptr);
    EXPECT_EQ(list.GetImageDataByID(10)->frame_width, 8);
    EXPECT_EQ(list.GetItemImageData(9), nullptr);
}

TEST_F(ImagesTest, ImageListDrawsTheClampedFrame) {
    const std::string a = ui.WriteSkin("frames.png", 4, 4, {kRed, kGreen});
    MImageList list;
    list.AddImage(a, 1, 2);
    Surface target(CSize(8, 4));
    DrawContext dc(target);
    list.DrawItemIcon(dc, CRect(0, 0, 4, 4), 0);
    list.DrawItemIcon(dc, CRect(4, 0, 8, 4), 0, 7);  // frame 7 of 2 draws the last one
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    EXPECT_EQ(target.GetPixel(5, 1), kGreen);
}

}  // namespace
}  // namespace quorvi
