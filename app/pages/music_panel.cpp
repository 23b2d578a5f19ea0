/*
 * Builds and drives the lighting page's music controls in two sets. Picture controls feed the
 * program's own music picture and are stored field by field in music layer 1; effect controls and
 * a swatch row go to the keyboard music levels and the sound capture for device types 200 to 299.
 * ShowFor picks the set from the row's music flag and the device type, puts the keyboard view in
 * live colours and pushes the current effect settings, after which ShowLevel makes the view glow
 * with each loudness. LoadLayer makes sure a layer exists and copies it into the controls and the
 * picture. Build must run before most other methods, which use the control pointers unchecked.
 */
#include "app/pages/music_panel.h"

#include <algorithm>

#include "app/lighting/light_flags.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/program_engines.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {
namespace {

using namespace lighting;
using quorvi::CRect;
using quorvi::LRESULT;
using quorvi::UINT;

// A combo box item: its text (a text number, or the text itself when 0) and what it stands for.
struct Choice {
    int text;
    const char* literal;
    int value;
};
// Values are the scheme numbers the picture and the layer take; the two lists hold many of the
// same schemes in different orders, so the code selects and reads them by item data, not by index.
const std::vector<Choice> kBarSchemes = {{106, nullptr, 9},  {107, nullptr, 13}, {108, nullptr, 14}, {109, nullptr, 17},
                                         {110, nullptr, 19}, {111, nullptr, 1},  {112, nullptr, 2},  {113, nullptr, 3},
                                         {114, nullptr, 4},  {115, nullptr, 5},  {118, nullptr, 7}};
const std::vector<Choice> kBackgroundSchemes = {
    {117, nullptr, 0}, {111, nullptr, 1},  {112, nullptr, 2},  {113, nullptr, 3},  {114, nullptr, 4},  {118, nullptr, 7},
    {115, nullptr, 5}, {106, nullptr, 9},  {107, nullptr, 13}, {108, nullptr, 14}, {109, nullptr, 17}, {110, nullptr, 19}};
const std::vector<Choice> kEffects = {{120, nullptr, 1}, {121, nullptr, 2}};
// These items carry fixed text, which AddCombo shows as is; their data is the send interval in
// milliseconds.
const std::vector<Choice> kIntervals = {{0, "33ms", 33}, {0, "66ms", 66}, {0, "99ms", 99}};

constexpr int kBarSchemeText = 100;
constexpr int kAmplitudeText = 102;
constexpr int kSensitivityText = 103;
constexpr int kBackgroundText = 104;
constexpr int kBackgroundBrightnessText = 105;
constexpr int kEffectText = 100;
constexpr int kLayerNameText = 101;

constexpr int kAmplitudeStart = 60;
constexpr int kAmplitudeMax = 200;
// Slider steps times 5 give the stored gain: the 0..200 slider covers gains 0 to 1000, and the
// start of 60 is gain 300.
constexpr int kGainPerStep = 5;
constexpr int kBrightnessStart = 100;
constexpr int kBrightnessMax = 100;
constexpr int kSensitivityStart = 100;
constexpr int kSensitivityMax = 200;
// Sensitivity is the slider step over 50, so 0..200 maps to 0.0..4.0 and the start of 100 to 2.0.
constexpr float kSensitivityPerStep = 50.0f;
// Without an RGB keyboard the bars are white.
constexpr int kRgbBarScheme = 17;
constexpr int kPlainBarScheme = 1;
constexpr int kMusicLayerId = 1;

constexpr int kLabelWidth = 190;
constexpr int kComboWidth = 220;
constexpr int kSliderWidth = 220;
constexpr int kLineHeight = 30;
constexpr int kNoticeHeight = 60;
constexpr int kGap = 8;
constexpr quorvi::Argb kComboText{0xFFE6E6E6};
constexpr quorvi::Argb kNoticeColour{0xFFFFB347};
// The view of a keyboard with its own effect glows in the effect's colour with the loudness, never dark.
constexpr quorvi::ColorRef kLevelColour{0xFFFF00};
constexpr int kLeastGlow = 48;

quorvi::MText* AddLabel(quorvi::MControl& panel, UINT id, PageTexts& texts, int text) {
    auto* label = AddControl<quorvi::MText>(panel, id);
    texts.Caption(label, text);
    return label;
}

quorvi::MComboBox* AddCombo(quorvi::MControl& panel, UINT id, PageTexts& texts, const std::vector<Choice>& choices) {
    auto* combo = AddControl<quorvi::MComboBox>(panel, id);
    combo->SetBackImage("img_combobox.png");
    combo->SetTextColor(kComboText);
    // Items with a text number start with empty text; the Custom callback fills them in from the
    // text source, matching each item to its choice by index.
    for (const Choice& choice : choices) combo->AddItem(choice.literal ? choice.literal : "", choice.value);
    // The choice lists live at namespace scope, so the captured reference stays valid for as long
    // as any combo does.
    texts.Custom([combo, &choices](const TextSource& source) {
        for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
            if (choices[i].text != 0) combo->SetItemText(i, source(choices[i].text));
        }
    });
    combo->SetCurSel(0);
    return combo;
}

quorvi::MSlider* AddSlider(quorvi::MControl& panel, UINT id, int max, int start) {
    auto* slider = AddControl<quorvi::MSlider>(panel, id);
    slider->SetImage("img_slider_track.png", 1);
    slider->SetThumbImage("img_slider_thumb.png", 4);
    slider->SetMaxProgress(max);
    slider->SetProgress(start);
    return slider;
}

void SetShown(const std::vector<quorvi::MControl*>& controls, bool shown) {
    for (quorvi::MControl* control : controls) control->SetVisible(shown ? 1 : 0);
}

quorvi::ColorRef Glow(int level) {
    // Scales each channel between 48/255 and full by the clamped level: level 0 gives scale 48,
    // 255 gives 255, and 128 gives 48 + 207*128/255 = 151, so a channel of 255 becomes 151.
    const int scale = kLeastGlow + (255 - kLeastGlow) * std::clamp(level, 0, 255) / 255;
    return quorvi::ColorRef::FromRgb(static_cast<std::uint8_t>(kLevelColour.R() * scale / 255),
                                     static_cast<std::uint8_t>(kLevelColour.G() * scale / 255),
                                     static_cast<std::uint8_t>(kLevelColour.B() * scale / 255));
}

}  // namespace

MusicPanel::MusicPanel(PageHost& host, PageTexts& texts)
    : host_(host),
      texts_(texts),
      colours_({kMusicColoursLabelId, kColourText, {}, kMusicColoursFirstId,
                {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF}, "IDC_LIGHT_STC_MUSICCOLORS"}) {}

void MusicPanel::Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view) {
    view_ = &view;
    bar_scheme_label_ = AddLabel(panel, kBarSchemeLabelId, texts_, kBarSchemeText);
    bar_scheme_ = AddCombo(panel, kBarSchemeId, texts_, kBarSchemes);
    amplitude_label_ = AddLabel(panel, kAmplitudeLabelId, texts_, kAmplitudeText);
    amplitude_ = AddSlider(panel, kAmplitudeId, kAmplitudeMax, kAmplitudeStart);
    background_label_ = AddLabel(panel, kBackgroundSchemeLabelId, texts_, kBackgroundText);
    background_ = AddCombo(panel, kBackgroundSchemeId, texts_, kBackgroundSchemes);
    background_brightness_label_ = AddLabel(panel, kBackgroundBrightnessLabelId, texts_, kBackgroundBrightnessText);
    background_brightness_ = AddSlider(panel, kBackgroundBrightnessId, kBrightnessMax, kBrightnessStart);

    effect_label_ = AddLabel(panel, kEffectLabelId, texts_, kEffectText);
    effect_ = AddCombo(panel, kEffectId, texts_, kEffects);
    sensitivity_label_ = AddLabel(panel, kSensitivityLabelId, texts_, kSensitivityText);
    sensitivity_ = AddSlider(panel, kSensitivityId, kSensitivityMax, kSensitivityStart);
    // The interval's own label: the text the list it labels once borrowed ("Background") said nothing of it.
    interval_label_ = AddLabel(panel, kIntervalLabelId, texts_, kSendIntervalText);
    interval_ = AddCombo(panel, kIntervalId, texts_, kIntervals);
    colours_.Build(panel, texts_);
    colours_.Check(0);

    notice_ = AddControl<quorvi::MText>(panel, kCaptureNoticeId);
    notice_->EnableMultiLine(1);
    notice_->SetTextColor(kNoticeColour);
    texts_.Caption(notice_, kNoCaptureText);

    // Everything starts hidden; ShowFor shows the set the selected mode needs.
    SetShown(PictureControls(), false);
    SetShown(EffectControls(), false);
    colours_.Show(false);
    notice_->SetVisible(0);
}

std::vector<quorvi::MControl*> MusicPanel::PictureControls() const {
    return {bar_scheme_label_, bar_scheme_, amplitude_label_, amplitude_, background_label_, background_,
            background_brightness_label_, background_brightness_};
}

std::vector<quorvi::MControl*> MusicPanel::EffectControls() const {
    return {effect_label_, effect_, sensitivity_label_, sensitivity_, interval_label_, interval_};
}

void MusicPanel::Place(CRect side) {
    const auto line = [](quorvi::MControl* label, quorvi::MControl* control, int width, int height) {
        return ControlLine{kLineHeight, {{label, kLabelWidth}, {control, width, height}}};
    };
    std::vector<ControlLine> lines = {
        line(bar_scheme_label_, bar_scheme_, kComboWidth, 0),
        line(amplitude_label_, amplitude_, kSliderWidth, 14),
        line(background_label_, background_, kComboWidth, 0),
        line(background_brightness_label_, background_brightness_, kSliderWidth, 14),
        line(effect_label_, effect_, kComboWidth, 0),
        line(sensitivity_label_, sensitivity_, kSliderWidth, 14),
        line(interval_label_, interval_, kComboWidth, 0),
        colours_.Line(kLabelWidth),
        {kNoticeHeight, {{notice_, side.Width() - 2 * kGap}}},
    };
    // Lines start one gap in from the left and 4 down from the top; the notice line spans the
    // side's width less two gaps and is two line heights tall.
    PlaceLines(lines, CRect(side.left + kGap, side.top + 4, side.right, side.bottom), kGap, kGap);
}

void MusicPanel::AddRoutes(ControlDispatchTable& table) {
    for (UINT id : {kBarSchemeId, kAmplitudeId, kBackgroundSchemeId, kBackgroundBrightnessId}) {
        // Combos and sliders alike report QN_CLICKED; the handler tells them apart by the notice's
        // id.
        table.Add(id, quorvi::QN_CLICKED, [this](const ControlNotice& notice) { return OnPictureSetting(notice.id); });
    }
    for (UINT id : {kEffectId, kSensitivityId, kIntervalId}) {
        table.Add(id, quorvi::QN_CLICKED, [this](const ControlNotice& notice) { return OnEffectSetting(notice.id); });
    }
    table.AddRange(colours_.FirstId(), colours_.LastId(), quorvi::QN_CLICKED, [this](const ControlNotice& notice) {
        // Any id in the swatch range becomes that swatch's index for the music levels.
        host_.Engines().KeyboardMusicLevels().SetColourIndex(colours_.IndexOf(notice.id));
        return LRESULT(1);
    });
}

void MusicPanel::ShowFor(const LightRecord& row, int device_type) {
    music_shown_ = (row.config_func & LF_MUSIC) != 0;
    // Device types 200 to 299 run their own effect; every other type gets the picture controls.
    own_effect_ = device_type >= 200 && device_type <= 299;
    SetShown(PictureControls(), music_shown_ && !own_effect_);
    SetShown(EffectControls(), music_shown_ && own_effect_);
    colours_.Show(music_shown_ && own_effect_);
    // For a mode without the music flag the view is left as it is; only the panel's controls and
    // notice go.
    if (!music_shown_) {
        notice_->SetVisible(0);
        return;
    }
    // ShowLevel paints only while the view is in this mode.
    view_->SetKeyboardCtrlMode(quorvi::KeyboardCtrl::kModeLiveColors);
    // Until the first frame or loudness comes, the view shows no colours of the mode shown before.
    view_->ResetAllItemsColor(own_effect_ ? Glow(0) : quorvi::ColorRef(0));
    if (own_effect_) {
        // The keyboard's effect takes what the controls show now, as if each had just been
        // changed.
        for (UINT id : {kEffectId, kSensitivityId, kIntervalId}) OnEffectSetting(id);
    }
    ShowCaptureState();
}

void MusicPanel::ShowCaptureState() {
    ProgramEngines& engines = host_.Engines();
    // Each set watches its own capture: the music capture for own-effect keyboards, the picture's
    // capture otherwise.
    const bool failing = own_effect_ ? engines.MusicCapture().CaptureFailing() : engines.MusicPicture().CaptureFailing();
    notice_->SetVisible(music_shown_ && failing ? 1 : 0);
}

void MusicPanel::ShowLevel(int level) {
    // Loudness is ignored unless an own-effect music mode is shown and the view is still in live
    // colours, so another view mode is not painted over.
    if (!music_shown_ || !own_effect_ || view_->GetKeyboardCtrlMode() != quorvi::KeyboardCtrl::kModeLiveColors) return;
    view_->ResetAllItemsColor(Glow(level));
}

void MusicPanel::SetPictureWanted(bool wanted) { host_.Engines().MusicPicture().SetActive(wanted); }

void MusicPanel::LoadLayer(const LayoutState& layout) {
    KeyboardDB& database = host_.Database();
    // An empty layer list gets one layer, named from the layer text plus " 1", with the RGB or the
    // plain bar scheme as the layout says.
    if (database.CountMusicLayers() == 0) {
        database.AddMusicLayer(host_.Text(kLayerNameText) + " 1", layout.rgb_keyboard ? kRgbBarScheme : kPlainBarScheme);
        database.SelectMusicLayer();
    }
    // The controls reset first, so when layer 1 cannot be read they show the defaults and the
    // picture is left as it was.
    bar_scheme_->SetCurSel(0);
    background_->SetCurSel(0);
    amplitude_->SetProgress(kAmplitudeStart);
    background_brightness_->SetProgress(kBrightnessStart);
    MusicLayerRecord layer;
    if (!database.GetMusicLayer(kMusicLayerId, layer)) return;
    bar_scheme_->SelectData(layer.foremode);
    background_->SelectData(layer.backmode);
    // The layer keeps the gain, so it is divided back into slider steps: a gain of 300 shows as
    // 60.
    amplitude_->SetProgress(layer.fore_amplitude / kGainPerStep);
    background_brightness_->SetProgress(layer.backb_right);
    Visualizer& picture = host_.Engines().MusicPicture();
    picture.RestartCapture();
    picture.SetGain(layer.fore_amplitude);
    picture.SetBarScheme(layer.foremode);
    picture.SetBackgroundScheme(layer.backmode);
    picture.SetBackgroundBrightness(layer.backb_right);
}

// The picture takes a change in its next frame; there is no need to stop it meanwhile.
LRESULT MusicPanel::OnPictureSetting(UINT id) {
    Visualizer& picture = host_.Engines().MusicPicture();
    // Only the four picture ids are routed here; any id other than the first three is taken as the
    // brightness slider.
    if (id == kBarSchemeId) {
        const int scheme = static_cast<int>(bar_scheme_->GetCurData());
        picture.SetBarScheme(scheme);
        StoreLayer(&MusicLayerRecord::foremode, scheme);
    } else if (id == kAmplitudeId) {
        // The picture and the layer get the same value, slider steps times kGainPerStep.
        const int gain = amplitude_->GetProgress() * kGainPerStep;
        picture.SetGain(gain);
        StoreLayer(&MusicLayerRecord::fore_amplitude, gain);
    } else if (id == kBackgroundSchemeId) {
        const int scheme = static_cast<int>(background_->GetCurData());
        picture.SetBackgroundScheme(scheme);
        StoreLayer(&MusicLayerRecord::backmode, scheme);
    } else {
        const int brightness = background_brightness_->GetProgress();
        picture.SetBackgroundBrightness(brightness);
        StoreLayer(&MusicLayerRecord::backb_right, brightness);
    }
    return 1;
}

LRESULT MusicPanel::OnEffectSetting(UINT id) {
    ProgramEngines& engines = host_.Engines();
    if (id == kEffectId) {
        engines.KeyboardMusicLevels().SetEffect(static_cast<int>(effect_->GetCurData()));
    } else if (id == kSensitivityId) {
        engines.KeyboardMusicLevels().SetSensitivity(static_cast<float>(sensitivity_->GetProgress()) / kSensitivityPerStep);
    } else if (const int interval = static_cast<int>(interval_->GetCurData()); interval != 0) {
        engines.MusicCapture().SetSendInterval(interval);
    }
    return 1;
}

void MusicPanel::StoreLayer(int MusicLayerRecord::*field, int value) {
    MusicLayerRecord layer;
    // Read, change one field through the member pointer, write back: the other fields keep what is
    // stored, and when layer 1 cannot be read nothing is written.
    if (!host_.Database().GetMusicLayer(kMusicLayerId, layer)) return;
    layer.*field = value;
    host_.Database().UpdateMusicLayer(layer);
}

}  // namespace tastrel
