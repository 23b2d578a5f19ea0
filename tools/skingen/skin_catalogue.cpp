/*
 * Lists every image the generator writes, for the skin folder and for the UI library's resources.
 * Each entry is a SkinImage holding a file name, a frame count and a callback that produces the
 * file's bytes. Both lists are built once, on first use, in function-local statics, and nothing is
 * painted until an entry's callback runs. The media-row table is kept apart from the lists. It
 * adds one PNG per row to the skin list and lets FindMediaGlyph map a key's icon path to the glyph
 * the keyboard picture draws.
 */
#include "tools/skingen/skin_catalogue.h"

#include <algorithm>

#include "tools/skingen/app_icon.h"
#include "tools/skingen/colour_wheel.h"
#include "tools/skingen/control_skins.h"
#include "tools/skingen/icon_skins.h"
#include "tools/skingen/spinner.h"
#include "tools/skingen/window_skins.h"

namespace tastrel::skingen {
namespace {

// Pairs the path of the image inside the skin folder with the glyph that is drawn into it.
struct MediaIcon {
    const char* name;
    Glyph glyph;
};

// The key-function picker's media row, in the picker's order.
constexpr MediaIcon kMediaIcons[] = {
    {"icon/icon_pc.png", media_glyph::Computer},
    {"icon/icon_cal.png", media_glyph::Calculator},
    {"icon/icon_email.png", media_glyph::Mail},
    {"icon/icon_multimedia.png", media_glyph::MediaPlayer},
    {"icon/icon_playpause.png", media_glyph::PlayPause},
    {"icon/icon_stop.png", media_glyph::Stop},
    {"icon/icon_pre.png", media_glyph::Previous},
    {"icon/icon_next.png", media_glyph::Next},
    {"icon/icon_vol_down.png", media_glyph::VolumeDown},
    {"icon/icon_vol_up.png", media_glyph::VolumeUp},
    {"icon/icon_vol_mute.png", media_glyph::Mute},
    {"icon/icon_home.png", glyph::House},
    {"icon/icon_web_refresh.png", media_glyph::WebRefresh},
    {"icon/icon_web_stop.png", media_glyph::WebStop},
    {"icon/icon_web_backward.png", glyph::ArrowLeft},
    {"icon/icon_web_foreward.png", glyph::ArrowRight},
    {"icon/icon_favorites.png", media_glyph::Favourites},
    {"icon/icon_web_search.png", media_glyph::Search},
};

SkinImage Png(std::string name, int frames, std::function<Canvas()> paint) {
    // The painter is moved into the callback, so painting and PNG encoding both happen only when
    // the entry is written.
    return {std::move(name), frames, [paint = std::move(paint)] { return paint().EncodePng(); }};
}

std::vector<SkinImage> BuildCatalogue() {
    using namespace glyph;
    using namespace media_glyph;
    // These factories return painters with no arguments that capture the glyph and tone by value.
    // The icon-button and system-button forms differ only in the numbers passed to
    // PaintIconButton.
    auto icon_button = [](Glyph g, IconTone tone = IconTone::Neutral) {
        return [g, tone] { return PaintIconButton(g, 28, 18, tone); };
    };
    auto system_button = [](Glyph g, IconTone tone = IconTone::Neutral) {
        return [g, tone] { return PaintIconButton(g, 30, 16, tone); };
    };
    auto tab = [](Glyph g) { return [g] { return PaintTabIcon(g); }; };
    auto page = [](Glyph g) { return [g] { return PaintPageIcon(g); }; };
    auto direction = [](Glyph g) { return [g] { return PaintDirectionButton(g); }; };
    // Spinners are encoded as GIF, not PNG. Their entries are therefore written directly, not
    // through Png, with kSpinnerFrames as the frame count.
    auto spinner = [](Rgb background) { return [background] { return EncodeGif(MakeSpinner(background)); }; };

    // Frame counts follow the State order: 4 for clickable controls, 8 for check-type controls and
    // direction buttons (a checked set after the normal four), and 3 for tab strips. The .ico
    // entry also bypasses Png, because EncodeAppIcon returns finished bytes.
    std::vector<SkinImage> catalogue = {
        // Main window frame.
        Png("main_bkg.png", 1, PaintMainBackground),
        Png("pic_caption.png", 1, PaintCaption),
        Png("logo/logo.png", 1, [] { return PaintLogo(28, 15); }),
        Png("main_sysbtn_close.png", 4, system_button(Cross, IconTone::Close)),
        Png("main_sysbtn_min.png", 4, system_button(Minus)),
        Png("main_sysbtn_website.png", 4, system_button(Globe)),
        Png("icon/tab_home.png", 3, tab(House)),
        Png("icon/tab_customkey.png", 3, tab(Keyboard)),
        Png("icon/tab_macro.png", 3, tab(Macro)),
        Png("icon/tab_light.png", 3, tab(Light)),
        Png("icon/tab_config.png", 3, tab(Gear)),
        Png("icon/icon_keyboard.png", 1, page(Keyboard)),
        Png("icon/icon_macro.png", 1, page(Macro)),
        Png("icon/icon_lightmode.png", 1, page(Light)),
        Png("icon/icon_config.png", 1, page(Gear)),
        Png("icon/icon_battery_bkg.png", 1, PaintBatteryOutline),
        Png("icon/icon_batteryvalue.png", 1, PaintBatteryFill),
        Png("icon/icon_charge.png", 1, PaintBatteryCharging),
        Png("icon/mode_usb.png", 1, [] { return PaintModeIcon(Usb); }),
        Png("img_device_state.png", 4, PaintDeviceEntry),
        {"Tastrel.ico", 1, EncodeAppIcon},

        // Standard controls.
        Png("btn_apply.png", 4, PaintPushButton),
        Png("btn_checkbox.png", 8, PaintCheckBox),
        Png("btn_radiobox.png", 8, PaintRadioBox),
        Png("img_edit.png", 4, PaintEditField),
        Png("img_combobox.png", 4, PaintComboBox),
        Png("img_spin_up.png", 4, [] { return PaintSpinArrow(ChevronUp); }),
        Png("img_spin_down.png", 4, [] { return PaintSpinArrow(ChevronDown); }),
        Png("icon/icon_circle.png", 2, PaintListBullet),
        Png("btn_switch_off.png", 4, [] { return PaintSwitch(false); }),
        Png("btn_switch_on.png", 4, [] { return PaintSwitch(true); }),
        Png("img_progress_bk.png", 1, [] { return PaintProgressBar(false); }),
        Png("img_progress_fore.png", 1, [] { return PaintProgressBar(true); }),
        Png("img_slider_track.png", 1, PaintSliderTrack),
        Png("img_slider_thumb.png", 4, PaintSliderThumb),
        Png("btn_help.png", 4, [] { return PaintIconButton(Question, 20, 16, IconTone::Neutral); }),

        // Profile and macro pages.
        Png("imgbtn_add.png", 4, icon_button(Plus)),
        Png("imgbtn_del.png", 4, icon_button(Trash, IconTone::Destructive)),
        Png("imgbtn_edit.png", 4, icon_button(Pencil)),
        Png("imgbtn_import.png", 4, icon_button(Import)),
        Png("imgbtn_export.png", 4, icon_button(Export)),
        Png("btn_record_time.png", 4, icon_button(Clock)),
        Png("btn_record_up.png", 4, icon_button(ArrowUp)),
        Png("btn_record_down.png", 4, icon_button(ArrowDown)),
        Png("btn_record_del.png", 4, icon_button(Trash, IconTone::Destructive)),
        Png("img_customkey.png", 4, PaintKeyCap),

        // Lighting page and colour controls.
        Png("btn_direction_left.png", 8, direction(ArrowLeft)),
        Png("btn_direction_right.png", 8, direction(ArrowRight)),
        Png("btn_direction_top.png", 8, direction(ArrowUp)),
        Png("btn_direction_bottom.png", 8, direction(ArrowDown)),
        Png("btn_colorful.png", 1, PaintColourfulSwatch),
        Png("img_circlepalette.png", 1, PaintColourWheel),
        Png("img_palette_thumb.png", 4, PaintPaletteThumb),

        // Dialogs, tips and busy windows.
        Png("bk_prompt.png", 1, PaintPromptBackground),
        Png("bk_customkey.png", 1, [] { return PaintDialogBackground(660, 360); }),
        Png("img_tip_bk.png", 1, PaintTipBackground),
        Png("bk_menu.png", 1, PaintMenuBackground),
        Png("img_tip_arrow_left.png", 1, [] { return PaintTipArrow('l'); }),
        Png("img_tip_arrow_right.png", 1, [] { return PaintTipArrow('r'); }),
        Png("img_tip_arrow_top.png", 1, [] { return PaintTipArrow('t'); }),
        Png("img_sys_close.png", 4, [] { return PaintIconButton(Cross, 16, 12, IconTone::Close); }),
        Png("logo/logo_loading.png", 1, [] { return PaintLogo(48, 26); }),
        {"loading.gif", kSpinnerFrames, spinner(theme::kWaitBackground)},
        {"loading/loading.gif", kSpinnerFrames, spinner(theme::kWindow)},
    };
    // The media icons are appended after the fixed entries in table order, one single-frame 43×28
    // PNG each.
    for (const MediaIcon& icon : kMediaIcons) {
        catalogue.push_back(Png(icon.name, 1, [g = icon.glyph] { return PaintMediaIcon(g); }));
    }
    return catalogue;
}

}  // namespace

const std::vector<SkinImage>& SkinCatalogue() {
    // The list is initialised once, on the first call, and the returned reference stays valid for
    // the rest of the program.
    static const std::vector<SkinImage> catalogue = BuildCatalogue();
    return catalogue;
}

const std::vector<SkinImage>& LibraryResourceCatalogue() {
    // Holds two scroll-bar pictures of two frames each. They differ only in the flag passed to
    // PaintScrollBar.
    static const std::vector<SkinImage> catalogue = {
        Png("101.png", 2, [] { return PaintScrollBar(false); }),
        Png("102.png", 2, [] { return PaintScrollBar(true); }),
    };
    return catalogue;
}

bool IsCatalogueImage(std::string_view name) {
    const auto& catalogue = SkinCatalogue();
    // A linear, case-sensitive search for an exact match. The first call builds the skin
    // catalogue.
    return std::any_of(catalogue.begin(), catalogue.end(), [name](const SkinImage& image) { return image.name == name; });
}

Glyph FindMediaGlyph(std::string_view icon_name) {
    // The match is exact: "icon/icon_stop.png" gives Stop. Any other name, including an empty one,
    // gives nullptr, which PaintCap treats as no glyph.
    for (const MediaIcon& icon : kMediaIcons) {
        if (icon_name == icon.name) return icon.glyph;
    }
    return nullptr;
}

}  // namespace tastrel::skingen
