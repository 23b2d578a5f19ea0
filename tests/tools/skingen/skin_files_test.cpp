// Every image the program and its UI library name, loaded from the build's skin folder through
// the library's own image cache: it exists, splits into its state frames, and no frame is empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "quorviui/core/manager.h"
#include "quorviui/core/paint_manager.h"
#include "tests/tools/skingen/pixbuf_reader.h"
#include "tools/skingen/keyboard_layout.h"

namespace tastrel::skingen {
namespace {

namespace fs = std::filesystem;
using quorvi::ImgResInfo;

struct NamedImage {
    const char* name;
    int frames;
    int frame_width = 0;  // 0 where the size is free
    int frame_height = 0;
};

// Names as the program passes them (the list bullet and the picker's media icons are asked for as
// "icon//name"). Frame counts as the controls cut them: 4 for buttons (normal, hover, pressed, disabled), 8 for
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
    {"icon//icon_circle.png", 2},
    {"img_edit.png", 4},
    {"img_customkey.png", 4},
    {"img_combobox.png", 4},
    {"btn_radiobox.png", 8},
    {"btn_checkbox.png", 8},
    {"btn_apply.png", 4},
    {"btn_switch_off.png", 4},
    {"btn_switch_on.png", 4},
    {"img_progress_bk.png", 1},
    {"img_progress_fore.png", 1},
    {"img_slider_track.png", 1},
    {"img_slider_thumb.png", 4},
    {"btn_help.png", 4},
    {"bk_menu.png", 1},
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
    {"bk_customkey.png", 1},
    {"icon//icon_pc.png", 1, 43, 28},
    {"icon//icon_cal.png", 1, 43, 28},
    {"icon//icon_email.png", 1, 43, 28},
    {"icon//icon_multimedia.png", 1, 43, 28},
    {"icon//icon_playpause.png", 1, 43, 28},
    {"icon//icon_stop.png", 1, 43, 28},
    {"icon//icon_pre.png", 1, 43, 28},
    {"icon//icon_next.png", 1, 43, 28},
    {"icon//icon_vol_down.png", 1, 43, 28},
    {"icon//icon_vol_up.png", 1, 43, 28},
    {"icon//icon_vol_mute.png", 1, 43, 28},
    {"icon//icon_home.png", 1, 43, 28},
    {"icon//icon_web_refresh.png", 1, 43, 28},
    {"icon//icon_web_stop.png", 1, 43, 28},
    {"icon//icon_web_backward.png", 1, 43, 28},
    {"icon//icon_web_foreward.png", 1, 43, 28},
    {"icon//icon_favorites.png", 1, 43, 28},
    {"icon//icon_web_search.png", 1, 43, 28},
};

void PrintTo(const NamedImage& image, std::ostream* os) { *os << image.name; }

// A window's manager with the program folder pointed at the build's, as the program sees it.
class SkinCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { quorvi::Manager::SetProgramFolder(TASTREL_PROGRAM_DIR); }
    quorvi::PaintManager manager_;
};

bool FrameHasInk(const quorvi::Surface& s, const quorvi::CRect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if ((s.RawPixel(x, y) >> 24) != 0) return true;
        }
    }
    return false;
}

bool SamePixels(const quorvi::Surface& s, const quorvi::CRect& a, const quorvi::Surface& t, const quorvi::CRect& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (s.RawPixel(a.left + x, a.top + y) != t.RawPixel(b.left + x, b.top + y)) return false;
        }
    }
    return true;
}

bool SameFrames(const quorvi::Surface& s, const quorvi::CRect& a, const quorvi::CRect& b) {
    return SamePixels(s, a, s, b);
}

class SkinImageTest : public SkinCacheTest, public ::testing::WithParamInterface<NamedImage> {};

TEST_P(SkinImageTest, SplitsIntoNonEmptyDistinctStateFrames) {
    const NamedImage& image = GetParam();
    const ImgResInfo* info = manager_.AddImgResInfo(image.name, image.frames);
    ASSERT_NE(info, nullptr) << image.name << " did not load";
    ASSERT_EQ(info->frame_count, image.frames);
    const quorvi::Surface& strip = info->image->Frame(0);
    ASSERT_EQ(info->frame_width * image.frames, strip.Width()) << "frames must be of equal width";
    if (image.frame_width) {
        EXPECT_EQ(info->frame_width, image.frame_width);
    }
    if (image.frame_height) {
        EXPECT_EQ(info->height, image.frame_height);
    }
    for (int i = 0; i < image.frames; ++i) EXPECT_TRUE(FrameHasInk(strip, info->FrameRect(i))) << "frame " << i;
    // Each state must look different from the normal one, and checked from unchecked.
    for (int i = 1; i < std::min(image.frames, 4); ++i) {
        EXPECT_FALSE(SameFrames(strip, info->FrameRect(i), info->FrameRect(0))) << "frame " << i << " looks like frame 0";
    }
    if (image.frames == 8) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(SameFrames(strip, info->FrameRect(i + 4), info->FrameRect(i))) << "checked frame " << i + 4;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllNamedImages, SkinImageTest, ::testing::ValuesIn(kImages), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

// The wait dialog plays the animation in a 100 × 100 picture control; the busy window loads the
// second copy.
TEST_F(SkinCacheTest, LoadingAnimationsTurnThroughSeveralFrames) {
    for (const char* name : {"loading.gif", "loading/loading.gif"}) {
        const ImgResInfo* info = manager_.AddImgResInfo(name, 1);
        ASSERT_NE(info, nullptr) << name;
        const quorvi::Image& animation = *info->image;
        EXPECT_GE(animation.FrameCount(), 4) << name;
        for (int i = 0; i < animation.FrameCount(); ++i) {
            const quorvi::Surface& frame = animation.Frame(i);
            EXPECT_EQ(frame.Size(), quorvi::CSize(100, 100)) << name << " frame " << i;
            EXPECT_TRUE(FrameHasInk(frame, quorvi::CRect(0, 0, frame.Width(), frame.Height()))) << name << " frame " << i;
            const quorvi::CRect all(0, 0, frame.Width(), frame.Height());
            if (i > 0) {
                EXPECT_FALSE(SamePixels(frame, all, animation.Frame(i - 1), all)) << name << " frame " << i;
            }
        }
    }
}

TEST_F(SkinCacheTest, TrayIconLoadsAndOffersTheSmallSizesItIsShownAt) {
    EXPECT_NE(manager_.AddImgResInfo("Tastrel.ico", 1), nullptr);
    const std::vector<std::uint8_t> file = test::ReadBytes(fs::path(TASTREL_PROGRAM_DIR) / "skins/theme1/Tastrel.ico");
    ASSERT_GT(file.size(), 6u);
    std::vector<int> sizes;
    for (int i = 0; i < (file[4] | (file[5] << 8)); ++i) sizes.push_back(file[6 + 16 * i] == 0 ? 256 : file[6 + 16 * i]);
    for (int wanted : {16, 24, 32, 48}) {
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), wanted), sizes.end()) << wanted;
    }
}

// The wheel reports the colour under the pointer for presses up to 65 pixels from its centre, so
// the colour must reach at least that far, and hue must turn around the circle.
TEST_F(SkinCacheTest, ColourWheelCoversThePickingDiscWithHueAndSaturation) {
    const ImgResInfo* info = manager_.AddImgResInfo("img_circlepalette.png", 1);
    ASSERT_NE(info, nullptr);
    const quorvi::Surface& wheel = info->image->Frame(0);
    ASSERT_GE(wheel.Width(), 131);
    ASSERT_EQ(wheel.Width(), wheel.Height());
    const double c = wheel.Width() / 2.0;
    auto at = [&](double angle, double radius) {
        return wheel.GetPixel(int(c + radius * std::cos(angle)), int(c - radius * std::sin(angle)));
    };
    for (int step = 0; step < 24; ++step) {
        const quorvi::Argb rim = at(step * M_PI / 12, 64.5);
        EXPECT_EQ(rim.A(), 255) << step;
        EXPECT_GT(std::max({rim.R(), rim.G(), rim.B()}) - std::min({rim.R(), rim.G(), rim.B()}), 200)
            << "saturated at the rim, step " << step;
    }
    const quorvi::Argb centre = wheel.GetPixel(int(c), int(c));
    EXPECT_GT(std::min({centre.R(), centre.G(), centre.B()}), 230) << "white centre";
    // Three points a third of a turn apart each have a different primary on top.
    auto dominant = [&](quorvi::Argb p) {
        const int v[3] = {p.R(), p.G(), p.B()};
        return int(std::max_element(v, v + 3) - v);
    };
    const int d0 = dominant(at(0, 60)), d1 = dominant(at(2 * M_PI / 3, 60)), d2 = dominant(at(4 * M_PI / 3, 60));
    EXPECT_NE(d0, d1);
    EXPECT_NE(d1, d2);
    EXPECT_NE(d0, d2);
}

// Each layout's keyboard picture loads at the size the layout gives its keyboard views.
TEST_F(SkinCacheTest, EveryLayoutHasItsKeyboardPicture) {
    const fs::path layouts = fs::path(TASTREL_SOURCE_DIR) / "product" / "layouts";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(layouts)) {
        if (entry.path().extension() != ".xml") continue;
        const LayoutReadResult read = ReadKeyboardLayout(entry.path());
        EXPECT_TRUE(read.errors.empty()) << entry.path();
        if (!read.picture) continue;
        const ImgResInfo* info = manager_.AddImgResInfo("keyboard/" + read.picture->image, 1);
        ASSERT_NE(info, nullptr) << entry.path();
        EXPECT_EQ(info->frame_width, read.picture->width) << entry.path();
        EXPECT_EQ(info->height, read.picture->height) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tastrel::skingen
