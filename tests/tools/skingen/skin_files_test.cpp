// Every image the program and its UI library name, read from the build's skin folder the way the
// library decodes it: it exists, splits into its state frames, and no frame is empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "tests/tools/skingen/pixbuf_reader.h"
#include "tools/skingen/keyboard_layout.h"

namespace tastrel::skingen {
namespace {

namespace fs = std::filesystem;

const fs::path kSkinDir = fs::path(TASTREL_PROGRAM_DIR) / "skins" / "theme1";

struct NamedImage {
    const char* name;
    int frames;
    int frame_width = 0;  // 0 where the size is free
    int frame_height = 0;
};

// Frame counts as the controls cut them: 4 for buttons (normal, hover, pressed, disabled), 8 for
// check and radio buttons, 3 for navigation items, 2 for list bullets; sizes where the window layout
// fixes them (system buttons 30 × 30, navigation items 80 × 80, picker media icons 43 × 28).
const NamedImage kImages[] = {
    {"main_bkg.png", 1},
    {"pic_caption.png", 1},
    {"logo/logo.png", 1},
    {"logo/logo_loading.png", 1},
    {"main_sysbtn_close.png", 4, 30, 30},
    {"main_sysbtn_min.png", 4, 30, 30},
    {"main_sysbtn_website.png", 4, 30, 30},
    {"icon/tab_home.png", 3, 80, 80},
    {"icon/tab_customkey.png", 3, 80, 80},
    {"icon/tab_macro.png", 3, 80, 80},
    {"icon/tab_light.png", 3, 80, 80},
    {"icon/tab_config.png", 3, 80, 80},
    {"icon/icon_keyboard.png", 1},
    {"icon/icon_macro.png", 1},
    {"icon/icon_lightmode.png", 1},
    {"icon/icon_config.png", 1},
    {"icon/icon_battery_bkg.png", 1},
    {"icon/icon_batteryvalue.png", 1},
    {"icon/icon_charge.png", 1},
    {"icon/mode_usb.png", 1},
    {"img_device_state.png", 4},
    {"imgbtn_add.png", 4},
    {"imgbtn_del.png", 4},
    {"imgbtn_edit.png", 4},
    {"imgbtn_import.png", 4},
    {"imgbtn_export.png", 4},
    {"icon/icon_circle.png", 2},
    {"img_edit.png", 4},
    {"img_customkey.png", 4},
    {"img_combobox.png", 4},
    {"btn_radiobox.png", 8},
    {"btn_checkbox.png", 8},
    {"btn_apply.png", 4},
    {"btn_record_time.png", 4},
    {"btn_record_up.png", 4},
    {"btn_record_down.png", 4},
    {"btn_record_del.png", 4},
    {"btn_direction_left.png", 8},
    {"btn_direction_right.png", 8},
    {"btn_direction_top.png", 8},
    {"btn_direction_bottom.png", 8},
    {"btn_colorful.png", 1},
    {"img_circlepalette.png", 1},
    {"img_palette_thumb.png", 4},
    {"img_spin_up.png", 4},
    {"img_spin_down.png", 4},
    {"img_tip_bk.png", 1},
    {"img_tip_arrow_left.png", 1},
    {"img_tip_arrow_right.png", 1},
    {"img_tip_arrow_top.png", 1},
    {"img_sys_close.png", 4},
    {"bk_prompt.png", 1},
    {"icon/icon_pc.png", 1, 43, 28},
    {"icon/icon_cal.png", 1, 43, 28},
    {"icon/icon_email.png", 1, 43, 28},
    {"icon/icon_multimedia.png", 1, 43, 28},
    {"icon/icon_playpause.png", 1, 43, 28},
    {"icon/icon_stop.png", 1, 43, 28},
    {"icon/icon_pre.png", 1, 43, 28},
    {"icon/icon_next.png", 1, 43, 28},
    {"icon/icon_vol_down.png", 1, 43, 28},
    {"icon/icon_vol_up.png", 1, 43, 28},
    {"icon/icon_vol_mute.png", 1, 43, 28},
    {"icon/icon_home.png", 1, 43, 28},
    {"icon/icon_web_refresh.png", 1, 43, 28},
    {"icon/icon_web_stop.png", 1, 43, 28},
    {"icon/icon_web_backward.png", 1, 43, 28},
    {"icon/icon_web_foreward.png", 1, 43, 28},
    {"icon/icon_favorites.png", 1, 43, 28},
    {"icon/icon_web_search.png", 1, 43, 28},
};

void PrintTo(const NamedImage& image, std::ostream* os) { *os << image.name; }

struct Frame {
    const test::Picture* picture;
    int x0, width;

    bool HasInk() const {
        for (int y = 0; y < picture->height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                if (test::Picture::Alpha(picture->At(x, y)) > 0) return true;
            }
        }
        return false;
    }
    bool SameAs(const Frame& other) const {
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (picture->At(x0 + x, y) != other.picture->At(other.x0 + x, y)) return false;
            }
        }
        return true;
    }
};

class SkinImageTest : public ::testing::TestWithParam<NamedImage> {};

TEST_P(SkinImageTest, SplitsIntoNonEmptyDistinctStateFrames) {
    const NamedImage& image = GetParam();
    std::string error;
    const test::Picture picture = test::ReadPicture(kSkinDir / image.name, &error);
    ASSERT_GT(picture.width, 0) << image.name << ": " << error;
    ASSERT_EQ(picture.width % image.frames, 0) << "frames must be of equal width";
    const int frame_width = picture.width / image.frames;
    if (image.frame_width) {
        EXPECT_EQ(frame_width, image.frame_width);
    }
    if (image.frame_height) {
        EXPECT_EQ(picture.height, image.frame_height);
    }

    std::vector<Frame> frames;
    for (int i = 0; i < image.frames; ++i) frames.push_back({&picture, i * frame_width, frame_width});
    for (int i = 0; i < image.frames; ++i) EXPECT_TRUE(frames[i].HasInk()) << "frame " << i << " is empty";
    // Each state must look different from the normal one, and checked from unchecked.
    for (int i = 1; i < std::min(image.frames, 4); ++i) {
        EXPECT_FALSE(frames[i].SameAs(frames[0])) << "frame " << i << " looks like frame 0";
    }
    if (image.frames == 8) {
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(frames[i + 4].SameAs(frames[i])) << "checked frame " << i + 4;
    }
}

INSTANTIATE_TEST_SUITE_P(AllNamedImages, SkinImageTest, ::testing::ValuesIn(kImages), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

// The wait dialog shows the animation in a 100 × 100 picture control; the busy window loads the
// second copy.
TEST(SkinAnimations, LoadingAnimationsTurnThroughSeveralFrames) {
    for (const char* name : {"loading.gif", "loading/loading.gif"}) {
        const auto frames = test::ReadAnimationFrames(kSkinDir / name, 64);
        ASSERT_FALSE(frames.empty()) << name;
        std::size_t distinct = 1;
        while (distinct < frames.size() && frames[distinct].picture.rgba != frames[0].picture.rgba) ++distinct;
        EXPECT_GE(distinct, 4u) << name;
        EXPECT_LT(distinct, frames.size()) << name << " never comes back to its first frame";
        for (std::size_t i = 0; i < distinct; ++i) {
            const test::Picture& p = frames[i].picture;
            EXPECT_EQ(p.width, 100) << name;
            EXPECT_EQ(p.height, 100) << name;
            EXPECT_TRUE(std::any_of(p.rgba.begin(), p.rgba.end(), [](auto px) { return test::Picture::Alpha(px) > 0; }))
                << name << " frame " << i;
        }
    }
}

TEST(SkinIcons, TrayIconOffersTheSmallSizesItIsShownAt) {
    const std::vector<std::uint8_t> file = test::ReadBytes(kSkinDir / "Tastrel.ico");
    ASSERT_GT(file.size(), 6u);
    EXPECT_GT(test::ReadPicture(file).width, 0);
    std::vector<int> sizes;
    for (int i = 0; i < (file[4] | (file[5] << 8)); ++i) sizes.push_back(file[6 + 16 * i] == 0 ? 256 : file[6 + 16 * i]);
    for (int wanted : {16, 24, 32, 48}) {
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), wanted), sizes.end()) << wanted;
    }
}

// The wheel reports the colour under the pointer for presses up to 65 pixels from its centre, so
// the colour must reach at least that far, and hue must turn around the circle.
TEST(SkinColourWheel, CoversThePickingDiscWithHueAndSaturation) {
    const test::Picture wheel = test::ReadPicture(kSkinDir / "img_circlepalette.png");
    ASSERT_GE(wheel.width, 131);
    ASSERT_EQ(wheel.width, wheel.height);
    const double c = wheel.width / 2.0;
    auto at = [&](double angle, double radius) {
        return wheel.At(int(c + radius * std::cos(angle)), int(c - radius * std::sin(angle)));
    };
    auto channel = [](std::uint32_t p, int i) { return int((p >> (24 - 8 * i)) & 0xFF); };
    for (int step = 0; step < 24; ++step) {
        const std::uint32_t rim = at(step * M_PI / 12, 64.5);
        EXPECT_EQ(test::Picture::Alpha(rim), 255) << step;
        const int hi = std::max({channel(rim, 0), channel(rim, 1), channel(rim, 2)});
        const int lo = std::min({channel(rim, 0), channel(rim, 1), channel(rim, 2)});
        EXPECT_GT(hi - lo, 200) << "saturated at the rim, step " << step;
    }
    const std::uint32_t centre = wheel.At(int(c), int(c));
    EXPECT_GT(std::min({channel(centre, 0), channel(centre, 1), channel(centre, 2)}), 230) << "white centre";
    // Three points a third of a turn apart each have a different primary on top.
    auto dominant = [&](std::uint32_t p) {
        const int v[3] = {channel(p, 0), channel(p, 1), channel(p, 2)};
        return int(std::max_element(v, v + 3) - v);
    };
    int dominant_at[3];
    for (int k = 0; k < 3; ++k) dominant_at[k] = dominant(at(k * 2 * M_PI / 3, 60));
    EXPECT_NE(dominant_at[0], dominant_at[1]);
    EXPECT_NE(dominant_at[1], dominant_at[2]);
    EXPECT_NE(dominant_at[0], dominant_at[2]);
}

// Each layout's keyboard picture exists at the size the layout gives its keyboard views.
TEST(SkinKeyboardPictures, EveryLayoutHasItsPicture) {
    const fs::path layouts = fs::path(TASTREL_SOURCE_DIR) / "product" / "layouts";
    if (!fs::exists(layouts)) GTEST_SKIP() << "no layout files yet";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(layouts)) {
        if (entry.path().extension() != ".xml") continue;
        const LayoutReadResult read = ReadKeyboardLayout(entry.path());
        EXPECT_TRUE(read.errors.empty()) << entry.path();
        if (!read.picture) continue;
        const test::Picture picture = test::ReadPicture(kSkinDir / "keyboard" / read.picture->image);
        EXPECT_EQ(picture.width, read.picture->width) << entry.path();
        EXPECT_EQ(picture.height, read.picture->height) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tastrel::skingen
