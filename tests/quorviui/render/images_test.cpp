/*
 * Covers image loading and caching. ImageCache keys entries by name and splits strips into equal
 * frames. Skin names are normalised into paths that cannot leave the skin folder, GIF frames
 * decode in order, and MImageList keeps ordered entries reached by index and by id. Source images
 * come from HeadlessUi::WriteSkin, which writes one solid frame per listed colour, side by side,
 * into the temporary skin folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "quorviui/core/paint_manager.h"
#include "quorviui/render/image_cache.h"
#include "quorviui/render/mimage_list.h"
#include "quorviui/render/mrender.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/quorviui/support/test_gif.h"

namespace quorvi {
namespace {

using testing::HeadlessUi;
using testing::MakeGif;

const Argb kRed(0xFFFF0000), kGreen(0xFF00FF00), kBlue(0xFF0000FF), kGrey(0xFF808080);


class ImagesTest : public ::testing::Test {
protected:
    HeadlessUi ui;
};

TEST_F(ImagesTest, SecondRequestOfANameSharesTheFirstEntryAndItsFrameWidth) {
    // Four frames 10 wide and 8 high make a strip of 40 x 8.
    const std::string path = ui.WriteSkin("x.png", 10, 8, {kRed, kGreen, kBlue, kGrey});
    ImageCache cache;
    const ImgResInfo* four = cache.AddFile("x.png", path, 4);
    // This call asks for 2 frames, but the name is already cached, so it gets the same entry, with
    // the frame counts of the first call.
    const ImgResInfo* two = cache.AddFile("x.png", path, 2);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four, two);
    EXPECT_EQ(two->frame_width, 10);  // a quarter of 40, from the first request
    EXPECT_EQ(two->frame_count, 4);
    EXPECT_EQ(cache.Size(), 1u);
    // Frame 2 starts at 2 * 10 = 20 and spans one frame width, 20 .. 30, over the full height of
    // 8.
    EXPECT_EQ(four->FrameRect(2), CRect(20, 0, 30, 8));
}

TEST_F(ImagesTest, MissingFilesAreNotCachedAndZeroFramesCountAsOne) {
    ImageCache cache;
    // A failed load leaves no entry behind, so Size stays 0.
    EXPECT_EQ(cache.AddFile("none.png", ui.SkinFolder() + "none.png", 4), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
    const std::string path = ui.WriteSkin("one.png", 12, 4, {kRed});
    // A frame count of 0 is treated as 1, so the single frame spans the whole 12 pixel width.
    const ImgResInfo* info = cache.AddFile("one.png", path, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frame_count, 1);
    EXPECT_EQ(info->frame_width, 12);
}

TEST_F(ImagesTest, ResourcesAreFilesNamedByIdAndType) {
    const ResourceModule module{ui.ProgramFolder() + "res"};
    // The type is lower-cased into the extension and the id becomes the file name in the module
    // folder; a module with no folder gives an empty path.
    EXPECT_EQ(module.PathOf(101, "PNG"), ui.ProgramFolder() + "res/101.png");
    EXPECT_EQ(ResourceModule{}.PathOf(101, "png"), "");
    std::filesystem::create_directories(ui.ProgramFolder() + "res");
    Surface s(CSize(6, 2));
    s.WritePng(module.PathOf(7, "png"));
    ImageCache cache;
    // A 6 pixel wide image split into 2 frames gives a frame width of 3.
    const ImgResInfo* info = cache.AddResource(7, "PNG", 2, true, module);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frame_width, 3);
    EXPECT_EQ(info->resource_id, 7u);
    // The program's and the library's resources are kept apart.
    EXPECT_EQ(cache.AddResource(7, "PNG", 2, false, ResourceModule{ui.ProgramFolder() + "other"}), nullptr);
}

// Skin names come with either separator, sometimes doubled; none may leave the skin folder.
TEST(SkinNames, BecomePathsInsideTheSkinFolder) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"main_bkg.png", "main_bkg.png"},
        {"icon\\tab_home.png", "icon/tab_home.png"},
        {"icon//icon_circle.png", "icon/icon_circle.png"},
        {"icon\\\\icon_pc.png", "icon/icon_pc.png"},
        {"\\logo\\logo.png", "logo/logo.png"},
        {"./icon/./a.png", "icon/a.png"},
        {"a..b.png", "a..b.png"},
        {"..\\theme2\\a.png", ""},
        {"icon/../../../etc/passwd", ""},
        {"icon\\..", ""},
        {"", ""},
        {"//", ""},
    };
    // Backslashes become slashes, and doubled separators and "." parts collapse; a leading
    // separator is dropped, and ".." inside a name is kept. Any ".." part, an empty name, or a
    // name that reduces to nothing yields "".
    for (const auto& c : cases) EXPECT_EQ(SkinRelativePath(c.name), c.path) << c.name;
}

TEST_F(ImagesTest, SpellingsOfOneSkinFileShareOneCacheEntry) {
    ui.WriteSkin("icon/x.png", 4, 4, {kRed, kGreen});
    PaintManager pm;
    const ImgResInfo* first = pm.AddImgResInfo("icon\\x.png", 2);
    ASSERT_NE(first, nullptr);
    // Different separator spellings normalise to the same relative path, so the first entry comes
    // back.
    EXPECT_EQ(pm.AddImgResInfo("icon//x.png", 2), first);
    EXPECT_EQ(pm.AddImgResInfo("icon/x.png", 2), first);
    // A file beside the theme folder exists, but the name that reaches it is refused.
    ui.WriteSkin("../outside.png", 4, 4, {kRed});
    // WriteSkin joins names without checking, so the file written above really lies outside the
    // skin folder, yet AddImgResInfo refuses the name.
    EXPECT_EQ(pm.AddImgResInfo("..\\outside.png", 1), nullptr);
    // LoadBKImage refuses the same escaping name and returns 0.
    EXPECT_EQ(pm.LoadBKImage("../outside.png"), 0);
}

TEST_F(ImagesTest, GifFramesAreDecodedInOrder) {
    const std::string path = ui.ProgramFolder() + "anim.gif";
    const auto bytes = MakeGif(4, 3, {kRed, kGreen, kBlue});
    // The bytes are written in binary mode so the GIF data reaches the file unaltered.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    auto image = MRender::LoadImageFromFile(path);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->FrameCount(), 3);
    EXPECT_EQ(image->Size(), CSize(4, 3));
    EXPECT_EQ(image->Frame(0).GetPixel(1, 1), kRed);
    EXPECT_EQ(image->Frame(1).GetPixel(1, 1), kGreen);
    EXPECT_EQ(image->Frame(2).GetPixel(3, 2), kBlue);
    // Frame 0 is expected to last 100 ms.
    EXPECT_EQ(image->FrameDelayMs(0), 100);
}

TEST_F(ImagesTest, UnreadableFilesGiveNoImage) {
    const std::string path = ui.ProgramFolder() + "broken.png";
    // Plain text under a picture extension must still fail to decode.
    std::ofstream(path) << "not a picture";
    EXPECT_EQ(MRender::LoadImageFromFile(path), nullptr);
    EXPECT_EQ(MRender::LoadImageFromFile(ui.ProgramFolder() + "absent.png"), nullptr);
    EXPECT_EQ(MRender::LoadImageFromIDResource(5, "png", ResourceModule{}), nullptr);
}

TEST_F(ImagesTest, ImageListInsertRules) {
    const std::string a = ui.WriteSkin("a.png", 8, 8, {kRed, kGreen});
    MImageList list;
    EXPECT_EQ(list.AddImage(a, 10, 2), 0);
    // A missing file still takes an index and keeps its path and id, but its image stays null.
    EXPECT_EQ(list.AddImage(ui.SkinFolder() + "missing.png", 11, 1), 1);  // kept, without picture
    // Index -1 appends, so the entry lands at index 2.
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
    // The cases run in order on the same list, so count_after accumulates; only the last case
    // grows it, from 3 to 4.
    for (const auto& c : cases) {
        EXPECT_EQ(list.InsertImage(c.index, c.path, 20, 1), c.result) << c.index;
        EXPECT_EQ(list.GetImageCount(), c.count_after) << c.index;
    }
    // The last case inserted at index 1, which pushed the missing-file entry to index 2 and put
    // the new id 20 at index 1.
    EXPECT_EQ(list.GetItemImageData(1)->id, 20);
    EXPECT_EQ(list.GetImagePathByID(11), ui.SkinFolder() + "missing.png");
    EXPECT_EQ(list.GetImageDataByID(11)->image, nullptr);
    // a.png holds 2 frames of 8 pixels, 16 wide, so frame_width is 8.
    EXPECT_EQ(list.GetImageDataByID(10)->frame_width, 8);
    // An index past the end gives null.
    EXPECT_EQ(list.GetItemImageData(9), nullptr);
}

TEST_F(ImagesTest, ImageListDrawsTheClampedFrame) {
    const std::string a = ui.WriteSkin("frames.png", 4, 4, {kRed, kGreen});
    MImageList list;
    list.AddImage(a, 1, 2);
    Surface target(CSize(8, 4));
    DrawContext dc(target);
    list.DrawItemIcon(dc, CRect(0, 0, 4, 4), 0);
    // Frame 7 of 2 draws frame 1, the last, so the right half shows the second colour.
    list.DrawItemIcon(dc, CRect(4, 0, 8, 4), 0, 7);  // frame 7 of 2 draws the last one
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    EXPECT_EQ(target.GetPixel(5, 1), kGreen);
}

}  // namespace
}  // namespace quorvi
