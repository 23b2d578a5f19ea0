// Other programs' window icons as the menus draw them: straight pixels premultiplied, any size brought
// to the menu's square, and icons that do not add up refused.

#include "app/pages/window_icon_picture.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

WindowIcon Filled(int width, int height, std::uint32_t argb) {
    return WindowIcon{width, height, std::vector<std::uint32_t>(std::size_t(width * height), argb)};
}

TEST(WindowIconPictureTest, PixelsArePremultipliedAtTheirOwnSize) {
    const WindowIcon icon{2, 2, {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF}};
    const std::unique_ptr<quorvi::Image> picture = WindowIconPicture(icon, 2);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Size(), quorvi::CSize(2, 2));
    EXPECT_EQ(picture->Frame().RawPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture->Frame().RawPixel(1, 0), 0x80008000u) << "half-transparent green, premultiplied";
    EXPECT_EQ(picture->Frame().RawPixel(0, 1), 0u);
    EXPECT_EQ(picture->Frame().RawPixel(1, 1), 0xFF0000FFu);
}

TEST(WindowIconPictureTest, OtherSizesFillTheSquareKeepingTheirShape) {
    const std::unique_ptr<quorvi::Image> picture = WindowIconPicture(Filled(32, 16, 0xFF0000FF), 16);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Size(), quorvi::CSize(16, 16));
    const quorvi::Surface& frame = picture->Frame();
    EXPECT_EQ(frame.RawPixel(8, 1) >> 24, 0u) << "above the picture";
    EXPECT_EQ(frame.RawPixel(8, 8), 0xFF0000FFu) << "the picture, centred";
    EXPECT_EQ(frame.RawPixel(8, 14) >> 24, 0u) << "below the picture";
}

TEST(WindowIconPictureTest, IconsThatDoNotAddUpGiveNoPicture) {
    const WindowIcon cases[] = {
        WindowIcon{},
        WindowIcon{4, 4, {0xFFFFFFFF}},  // fewer pixels than its size says
        WindowIcon{0, 4, {0xFFFFFFFF}},
    };
    for (const WindowIcon& icon : cases) EXPECT_EQ(WindowIconPicture(icon, 16), nullptr) << icon.width << "x" << icon.height;
}

}  // namespace
}  // namespace tastrel
