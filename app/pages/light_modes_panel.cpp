/*
 * Builds the lighting page's parameter controls, shows the groups a mode's control bits name, and
 * turns each control's click into a change of the current light row. ShowFor sets visibility and
 * values from a row, then lays out the side area again with the rectangle PlaceSide last kept.
 * Every handler goes through light_.Change and sends only when Change reports the row stored.
 * Brightness, speed, direction, preset and area changes send with SendAndWait, and colour changes
 * use Send. In the user light mode the colour is the brush and goes to the view's custom colour
 * instead of its mode colour.
 */
#include "app/pages/light_modes_panel.h"

#include "app/lighting/light_flags.h"
#include "app/pages/light_rows.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "quorviui/colour/ccolor_button.h"
#include "quorviui/controls/cradio_button.h"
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

// The current-colour button's first colour, and the colour ApplyColourful stores when the user
// switches colourful off.
constexpr quorvi::ColorRef kRed{0x0000FF};
constexpr int kLabelWidth = 120;
constexpr int kSliderWidth = 190;
constexpr int kSliderHeight = 14;
constexpr int kLineHeight = 30;
constexpr int kDirectionSize = 32;
constexpr int kColourfulWidth = 170;
constexpr int kCurrentColourWidth = 48;
constexpr int kAreaLabelWidth = 150;
constexpr int kLineGap = 6;
constexpr int kCellGap = 8;
constexpr int kPickerHeight = 250;
constexpr const char* kSliderTrack = "img_slider_track.png";
constexpr const char* kSliderThumb = "img_slider_thumb.png";
constexpr const char* kCheckBoxSkin = "btn_checkbox.png";
// One frame count serves the direction radio buttons and the colourful check box skins.
constexpr int kToggleFrames = 8;
// Starting slider positions, used only until ShowFor puts a row's values in.
constexpr int kDefaultBrightness = 4;
constexpr int kDefaultSpeed = 3;

struct DirectionButton {
    UINT id;
    const char* picture;
    const char* group;
};
// Kept in the same order as directions_ (left, right, up, down). Left and right share one radio
// group and up and down another, so each pair checks exclusively.
constexpr DirectionButton kDirectionButtons[] = {
    {kDirectionLeftId, "btn_direction_left.png", "IDC_LIGHT_STC_DIRECTION1"},
    {kDirectionRightId, "btn_direction_right.png", "IDC_LIGHT_STC_DIRECTION1"},
    {kDirectionUpId, "btn_direction_top.png", "IDC_LIGHT_STC_DIRECTION2"},
    {kDirectionDownId, "btn_direction_bottom.png", "IDC_LIGHT_STC_DIRECTION2"},
};

// Control bit of each preset row, indexed like presets_ and read in ShowFor.
constexpr int kPresetBits[] = {LF_PALETTE_A, LF_PALETTE_B, LF_PALETTE_C};

// Rows A and C begin with the colourful swatch, while row B begins with black. Each row numbers
// its swatch ids from its own first id.
std::array<SwatchRow, 3> PresetRows() {
    return {SwatchRow({kPresetsALabelId, kColourText, {}, kPresetsAFirstId,
                       {kColourfulSwatch, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF},
                       "IDC_LIGHT_STC_COLORS"}),
            SwatchRow({kPresetsBLabelId, kColourText, {}, kPresetsBFirstId,
                       {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0xFFFFFF},
                       "IDC_LIGHT_STC_COLORSS"}),
            SwatchRow({kPresetsCLabelId, kColourText, {}, kPresetsCFirstId,
                       {kColourfulSwatch, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF},
                       "IDC_LIGHT_STC_COLORSSS"})};
}

std::vector<SwatchRow> AreaRows() {
    // Text numbers of the six area labels; the first two are the same, so the suffix below tells
    // them apart.
    constexpr int kLabels[kAreaCount] = {541, 541, 542, 543, 544, 546};
    const std::vector<std::uint32_t> colours[kAreaCount] = {
        {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF},
        {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFE100, 0xFFFFFF},
        {0x0000FF, 0x00FF00, 0xE10000, 0xFF00FF, 0x00E1E1, 0xFFFF00, 0xFFFFFF},
        {0x0000FF, 0x00FF00, 0xE10000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0xFFFFFF},
        {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0xFFFFFF},
        {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF},
    };
    std::vector<SwatchRow> rows;
    for (int area = 0; area < kAreaCount; ++area) {
        // Each area's label and swatch ids lie kAreaStride apart, which lets OnArea recover the
        // area and the swatch index from a single id.
        const UINT offset = kAreaStride * static_cast<UINT>(area);
        // The first two areas share their text; their numbers tell them apart.
        const std::string suffix = area < 2 ? " " + std::to_string(area + 1) : std::string();
        // For example, area index 0 gets the suffix " 1" and the group name
        // "IDC_LIGHT_CUSTOM_STC_AREA1", and area index 4 gets no suffix and
        // "IDC_LIGHT_CUSTOM_STC_AREA5".
        rows.emplace_back(SwatchRowSpec{kAreaFirstLabelId + offset, kLabels[area], suffix, kAreaFirstSwatchId + offset,
                                        colours[area], "IDC_LIGHT_CUSTOM_STC_AREA" + std::to_string(area + 1)});
    }
    return rows;
}

quorvi::MSlider* AddSlider(quorvi::MControl& panel, UINT id, int start) {
    auto* slider = AddControl<quorvi::MSlider>(panel, id);
    slider->SetImage(kSliderTrack, 1);
    slider->SetThumbImage(kSliderThumb, 4);
    // The range starts as 1..4; SetLimits later replaces the maximum with the model's.
    slider->SetMinProgress(1);
    slider->SetMaxProgress(4);
    slider->SetProgress(start);
    return slider;
}

void ShowAll(std::initializer_list<quorvi::MControl*> controls, bool shown) {
    for (quorvi::MControl* control : controls) control->SetVisible(shown ? 1 : 0);
}

}  // namespace

// The picker reports through ChooseColour, so a colour from the picker takes the same path as one
// taken from a key.
LightModesPanel::LightModesPanel(PageHost& host, PageTexts& texts, CurrentLight& light)
    : host_(host),
      texts_(texts),
      light_(light),
      presets_(PresetRows()),
      areas_(AreaRows()),
      picker_(texts, [this](quorvi::ColorRef colour) { ChooseColour(colour); }) {}

void LightModesPanel::Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view) {
    view_ = &view;
    brightness_label_ = AddControl<quorvi::MText>(panel, kBrightnessLabelId);
    texts_.Caption(brightness_label_, kBrightnessText);
    brightness_ = AddSlider(panel, kBrightnessId, kDefaultBrightness);
    speed_label_ = AddControl<quorvi::MText>(panel, kSpeedLabelId);
    texts_.Caption(speed_label_, kSpeedText);
    speed_ = AddSlider(panel, kSpeedId, kDefaultSpeed);
    direction_label_ = AddControl<quorvi::MText>(panel, kDirectionLabelId);
    texts_.Caption(direction_label_, kDirectionText);
    for (std::size_t i = 0; i < directions_.size(); ++i) {
        directions_[i] = AddControl<quorvi::CRadioButton>(panel, kDirectionButtons[i].id);
        directions_[i]->SetImage(kDirectionButtons[i].picture, kToggleFrames);
        directions_[i]->SetGroupName(kDirectionButtons[i].group);
    }
    // Left starts checked so the pair has a checked button before any row is shown.
    directions_[0]->SetControlCheck(1);
    colourful_ = AddControl<quorvi::CCheckButton>(panel, kColourfulId);
    colourful_->SetImage(kCheckBoxSkin, kToggleFrames);
    texts_.Caption(colourful_, kColourfulText);
    // The user light mode has no colourful switch; its brush is named in its place.
    brush_label_ = AddControl<quorvi::MText>(panel, kBrushLabelId);
    texts_.Caption(brush_label_, kColourText);
    // Hidden until ShowFor finds a user light mode without a colour bit.
    brush_label_->SetVisible(0);
    current_colour_ = AddControl<quorvi::CColorButton>(panel, kCurrentColourId);
    current_colour_->SetGroupName("IDC_CUSTOMLIGHT_STC_LIGHTCOLOR");
    current_colour_->SetColor(kRed);
    for (SwatchRow& row : presets_) row.Build(panel, texts_);
    for (SwatchRow& row : areas_) row.Build(panel, texts_);
    picker_.Build(panel);
}

int LightModesPanel::PlaceColumn(CRect column) {
    // Lines of groups a mode does not have are hidden and take no room. The direction label stands before
    // whichever pair of buttons shows first.
    const bool left_right = directions_[0]->IsVisible();
    std::vector<ControlLine> lines = {
        {kLineHeight, {{brightness_label_, kLabelWidth}, {brightness_, kSliderWidth, kSliderHeight}}},
        {kLineHeight, {{speed_label_, kLabelWidth}, {speed_, kSliderWidth, kSliderHeight}}},
        {kDirectionSize + 4,
         {{direction_label_, kLabelWidth}, {directions_[0], kDirectionSize}, {directions_[1], kDirectionSize}},
         directions_[0]},
        {kDirectionSize + 4,
         {{left_right ? nullptr : direction_label_, kLabelWidth},
          {directions_[2], kDirectionSize},
          {directions_[3], kDirectionSize}},
         directions_[2]},
        {kLineHeight,
         {{colourful_->IsVisible() ? static_cast<quorvi::MControl*>(colourful_) : brush_label_, kColourfulWidth},
          {current_colour_, kCurrentColourWidth, SwatchRow::kSwatchSize}},
         current_colour_},
    };
    // The preset rows follow the fixed lines in the same column.
    for (const SwatchRow& row : presets_) lines.push_back(row.Line(kLabelWidth));
    return PlaceLines(lines, column, kLineGap, kCellGap);
}

void LightModesPanel::PlaceSide(CRect side) {
    // Kept so ShowFor can lay out the side again when the picker shows or hides.
    side_ = side;
    picker_.Place(CRect(side.left, side.top, side.right, side.top + kPickerHeight));
    // A mode with both the picker and the areas would list its areas below the picker.
    const int areas_top = picker_.IsShown() ? side.top + kPickerHeight + kLineGap : side.top;
    std::vector<ControlLine> lines;
    for (const SwatchRow& row : areas_) lines.push_back(row.Line(kAreaLabelWidth));
    PlaceLines(lines, CRect(side.left + 10, areas_top + 4, side.right, side.bottom), kLineGap, kCellGap);
}

void LightModesPanel::AddRoutes(ControlDispatchTable& table) {
    // Both sliders report a moved thumb as a click notice.
    table.Add(kBrightnessId, quorvi::QN_CLICKED, [this](const ControlNotice&) { return OnBrightness(); });
    table.Add(kSpeedId, quorvi::QN_CLICKED, [this](const ControlNotice&) { return OnSpeed(); });
    table.AddRange(kDirectionLeftId, kDirectionDownId, quorvi::QN_CLICKED,
                   [this](const ControlNotice& notice) { return OnDirection(notice.id); });
    for (const SwatchRow& row : presets_) {
        table.AddRange(row.FirstId(), row.LastId(), quorvi::QN_CLICKED,
                       [this, &row](const ControlNotice& notice) { return OnPreset(row, notice.id); });
    }
    // One range covers all six area groups, label ids included, and OnArea drops the label ids.
    table.AddRange(kAreaFirstSwatchId, kAreaLastSwatchId, quorvi::QN_CLICKED,
                   [this](const ControlNotice& notice) { return OnArea(notice.id); });
    table.Add(kColourfulId, quorvi::QN_CLICKED, [this](const ControlNotice&) { return OnColourful(); });
    // The current-colour button only shows the colour; its clicks are swallowed.
    table.Add(kCurrentColourId, quorvi::QN_CLICKED, IgnoreNotice);
    picker_.AddRoutes(table);
}

void LightModesPanel::SetLimits(const LayoutState& layout) {
    brightness_->SetMaxProgress(layout.brightness_max);
    speed_->SetMaxProgress(layout.speed_max);
}

void LightModesPanel::ShowFor(const LightRecord& row, int device_type) {
    const int bits = row.config_func;
    const auto has = [bits](int flag) { return (bits & flag) != 0; };

    ShowAll({brightness_label_, brightness_}, has(LF_BRIGHTNESS));
    // A mode without brightness gets progress 0, while speed always takes the row's value.
    brightness_->SetProgress(has(LF_BRIGHTNESS) ? row.brightness : 0);
    ShowAll({speed_label_, speed_}, has(LF_SPEED));
    speed_->SetProgress(row.speed);
    // The view's animation speed follows only modes that have a speed.
    if (has(LF_SPEED)) view_->SetLightSpeed(row.speed);

    direction_label_->SetVisible(has(LF_DIRECTION_LR) || has(LF_DIRECTION_UD) ? 1 : 0);
    ShowAll({directions_[0], directions_[1]}, has(LF_DIRECTION_LR));
    // Which stored value means left depends on the device type (see DirectionOfButtons), so the
    // check is derived rather than read directly.
    const bool left = ShowsLeftDirection(device_type, row.direction);
    directions_[0]->SetControlCheck(left ? 1 : 0);
    directions_[1]->SetControlCheck(left ? 0 : 1);
    ShowAll({directions_[2], directions_[3]}, has(LF_DIRECTION_UD));
    // Any stored direction other than up checks down.
    directions_[2]->SetControlCheck(row.direction == kDirectionUp ? 1 : 0);
    directions_[3]->SetControlCheck(row.direction == kDirectionUp ? 0 : 1);

    // The user light mode shows its brush in the current-colour button, without the colourful switch.
    colourful_->SetVisible(has(LF_COLOR) ? 1 : 0);
    if (has(LF_COLOR)) colourful_->SetCheck(row.colorful != 0 ? 1 : 0);
    current_colour_->SetVisible(has(LF_COLOR) || has(LF_USER_LIGHT) ? 1 : 0);
    brush_label_->SetVisible(!has(LF_COLOR) && has(LF_USER_LIGHT) ? 1 : 0);
    // Set even while hidden, so the button already holds the row's colour when a mode shows it.
    current_colour_->SetColor(quorvi::ColorRef(static_cast<std::uint32_t>(row.color_value)));
    // In the user light mode the view shows the painted keys, so the mode colour is not pushed to
    // it.
    if (has(LF_COLOR) && !has(LF_USER_LIGHT)) {
        view_->SetLightModeColor(row.colorful, quorvi::ColorRef(static_cast<std::uint32_t>(row.color_value)));
    }

    for (std::size_t i = 0; i < presets_.size(); ++i) {
        presets_[i].Show(has(kPresetBits[i]));
        // All three preset rows get the same colorindex, shown or not.
        presets_[i].Check(row.colorindex);
    }
    for (int area = 1; area <= kAreaCount; ++area) {
        areas_[area - 1].Show(has(LF_AREAS));
        // Areas are numbered 1..6 for AreaChoice, while areas_ is indexed from 0.
        areas_[area - 1].Check(AreaChoice(row, area));
    }
    picker_.Show(has(LF_CUSTOM_COLOR));
    picker_.ShowColour(quorvi::ColorRef(static_cast<std::uint32_t>(row.color_value)));
    // The picker may have shown or hidden, which moves the area groups.
    PlaceSide(side_);
}

// ---- what the user changed ----

LRESULT LightModesPanel::OnBrightness() {
    // The slider is read inside the change, and nothing is sent unless Change reports the row
    // stored.
    if (light_.Change([this](LightRecord& row) { row.brightness = brightness_->GetProgress(); })) light_.SendAndWait();
    return 1;
}

LRESULT LightModesPanel::OnSpeed() {
    const int speed = speed_->GetProgress();
    // When the change is not stored, nothing is sent and the view keeps its old speed.
    if (!light_.Change([speed](LightRecord& row) { row.speed = speed; })) return 1;
    view_->SetLightSpeed(speed);
    light_.SendAndWait();
    return 1;
}

LRESULT LightModesPanel::OnDirection(UINT id) {
    const int device_type = host_.State().device_type;
    int direction = 0;
    if (id == kDirectionLeftId || id == kDirectionRightId) {
        // The value stored depends on the device type. For example, type 250 stores 1 for left and
        // 2 for right, and type 100 stores 0 and 1.
        direction = DirectionOfButtons(device_type, directions_[0]->GetCheck() != 0);
    } else {
        direction = directions_[2]->GetCheck() ? kDirectionUp : kDirectionDown;
    }
    if (light_.Change([direction](LightRecord& row) { row.direction = direction; })) light_.SendAndWait();
    return 1;
}

LRESULT LightModesPanel::OnPreset(const SwatchRow& row, UINT id) {
    const int index = row.IndexOf(id);
    if (light_.Change([index](LightRecord& light) { light.colorindex = index; })) light_.SendAndWait();
    return 1;
}

LRESULT LightModesPanel::OnArea(UINT id) {
    // For example, with a stride S, the id kAreaFirstSwatchId + 2*S + 3 gives area 3 and swatch
    // index 3.
    const int offset = static_cast<int>(id - kAreaFirstSwatchId);
    const int area = offset / static_cast<int>(kAreaStride) + 1;
    const int index = offset % static_cast<int>(kAreaStride);
    if (index >= kAreaSwatchCount) return 1;  // the next group's label
    if (light_.Change([area, index](LightRecord& row) { SetAreaChoice(row, area, index); })) light_.SendAndWait();
    return 1;
}

LRESULT LightModesPanel::OnColourful() {
    // False marks the user's own switch, so turning colourful off resets the colour to red.
    ApplyColourful(false);
    return 1;
}

void LightModesPanel::ChooseColour(quorvi::ColorRef colour) {
    const bool stored = light_.Change([&](LightRecord& row) {
        // TakeColour updates the current-colour button and the picker and, in the user light mode,
        // the view's custom colour.
        TakeColour(row, colour);
        if (!light_.Has(LF_USER_LIGHT)) view_->SetLightModeColor(0, colour);
    });
    if (!stored) return;
    // The brush is not the keyboard's business until keys are painted with it.
    if (!light_.Has(LF_USER_LIGHT)) light_.Send();
    // A colour picked while colourful is on switches it off and keeps the colour.
    if (colourful_->IsVisible() && colourful_->GetCheck()) {
        colourful_->SetCheck(0);
        // True keeps the picked colour instead of red; this stores the row a second time and sends
        // it again.
        ApplyColourful(true);
    }
}

void LightModesPanel::ApplyColourful(bool from_colour_choice) {
    // Reads the check box as the user's click or ChooseColour has already left it.
    const bool colourful = colourful_->GetCheck() != 0;
    const bool stored = light_.Change([&](LightRecord& row) {
        row.colorful = colourful ? 1 : 0;
        // When colourful is on, color_value is left as stored, and the view gets that colour
        // together with the colourful flag.
        quorvi::ColorRef colour(static_cast<std::uint32_t>(row.color_value));
        if (!colourful) {
            if (!from_colour_choice) colour = kRed;
            TakeColour(row, colour);
        }
        if (!light_.Has(LF_USER_LIGHT)) view_->SetLightModeColor(row.colorful, colour);
    });
    if (stored) light_.Send();
}

void LightModesPanel::TakeColour(LightRecord& row, quorvi::ColorRef colour) {
    // The colour is kept in the row as the int of its value.
    row.color_value = static_cast<int>(colour.value);
    current_colour_->SetColor(colour);
    picker_.ShowColour(colour);
    if (light_.Has(LF_USER_LIGHT)) view_->SetCustomColor(colour);
}

}  // namespace tastrel
