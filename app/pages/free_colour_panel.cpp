/*
 * Runs the lighting page's free colour picker: a wheel, red, green and blue sliders with matching
 * three-digit fields, and a row of fixed swatches, all kept showing the one colour held in
 * colour_. Build must run before any other method, since each of them uses the control pointers it
 * fills in; Place then lays the controls out and AddRoutes connects their notifications. Every
 * user pick, from wheel, swatch, slider or field, goes through Choose, which updates all the
 * controls via ShowColour and then hands the colour to the owner's callback, while ShowColour on
 * its own updates the display without calling back.
 */
#include "app/pages/free_colour_panel.h"

#include <charconv>
#include <string>

#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/window_style.h"
#include "quorviui/colour/circle_palette.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using namespace lighting;
using quorvi::CRect;

constexpr const char* kChannelNames[3] = {"R", "G", "B"};
constexpr int kByteMax = 255;
constexpr quorvi::ColorRef kPickerBack{0x2A2520};
constexpr int kWheelSize = 140;
constexpr int kFieldWidth = 52;
constexpr int kFieldHeight = 28;
constexpr const char* kWheelPicture = "img_circlepalette.png";
constexpr const char* kFieldSkin = "img_edit.png";
constexpr const char* kSliderTrack = "img_slider_track.png";
constexpr const char* kSliderThumb = "img_slider_thumb.png";

// Maps a channel index to its byte: 0 is red, 1 green, anything else blue.
std::uint8_t Channel(quorvi::ColorRef colour, int channel) {
    return channel == 0 ? colour.R() : channel == 1 ? colour.G() : colour.B();
}

// Replaces one byte; channel must be 0..2 because it indexes the three-byte array directly.
quorvi::ColorRef WithChannel(quorvi::ColorRef colour, int channel, int value) {
    std::uint8_t bytes[3] = {colour.R(), colour.G(), colour.B()};
    bytes[channel] = static_cast<std::uint8_t>(value);
    return quorvi::ColorRef::FromRgb(bytes[0], bytes[1], bytes[2]);
}

}  // namespace

// Example traces: "-12" gives 0, "300" gives 255, "42" gives 42, while "-", "", "4a" and "+4" give
// none, because only an optional leading minus followed by at least one digit is accepted.
std::optional<int> ParseColourByte(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Any negative number lies below the range, so it clamps to 0 without being read.
    if (negative) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // More digits than an int holds is still far above the top.
    if (error == std::errc::result_out_of_range || value > kByteMax) return kByteMax;
    return value;
}

// The swatch row gets nine fixed colours with ids starting at kFixedColoursFirstId; the click
// route in AddRoutes maps a clicked id back to one of these by its index.
FreeColourPanel::FreeColourPanel(PageTexts& texts, ColourChosen on_chosen)
    : texts_(texts),
      on_chosen_(std::move(on_chosen)),
      fixed_({0, 0, {}, kFixedColoursFirstId,
              {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x000000},
              "IDC_LIGHT_STC_DEFAULTCOLOR"}) {}

void FreeColourPanel::Build(quorvi::MControl& panel) {
    back_ = AddArea<quorvi::CArea>(panel, kPickerBackId);
    back_->SetTransparent(0, 0, kPickerBack);
    caption_ = AddControl<quorvi::MText>(panel, kPickerCaptionId);
    texts_.Caption(caption_, kCustomColourText);
    wheel_ = AddControl<quorvi::CirclePalette>(panel, kWheelId);
    wheel_->SetImage(kWheelPicture, 1);
    // Green and blue take the red control ids plus 1 and 2, so each group of three ids must stay
    // consecutive; the id ranges in AddRoutes rely on the same spacing.
    for (int channel = 0; channel < 3; ++channel) {
        const quorvi::UINT offset = static_cast<quorvi::UINT>(channel);
        labels_[channel] = AddControl<quorvi::MText>(panel, kRedLabelId + offset, kChannelNames[channel]);
        labels_[channel]->SetAlignment(kAlignCentre);
        sliders_[channel] = AddControl<quorvi::MSlider>(panel, kRedSliderId + offset);
        sliders_[channel]->SetImage(kSliderTrack, 1);
        sliders_[channel]->SetThumbImage(kSliderThumb, 4);
        // Slider progress runs 0..255, so OnSliderMoved can cast it straight to a byte.
        sliders_[channel]->SetMaxProgress(kByteMax);
        fields_[channel] = AddControl<quorvi::MEdit>(panel, kRedEditId + offset);
        fields_[channel]->SetImage(kFieldSkin, 4);
        // The three-character limit keeps typed values short, but text such as "999" is still
        // possible and is clamped by ParseColourByte.
        fields_[channel]->SetNumberOnly(1);
        fields_[channel]->SetLimitText(3);
        fields_[channel]->SetAlignment(kAlignCentre);
    }
    fixed_.Build(panel, texts_);
    // Brings the new controls in line with the initial colour.
    ShowColour(colour_);
}

void FreeColourPanel::Place(CRect area) {
    back_->SetRect(area);
    const int left = area.left + 12;
    caption_->SetRect(CRect(left, area.top + 4, area.right - 12, area.top + 28));
    const int wheel_top = area.top + 32;
    wheel_->SetRect(CRect(left, wheel_top, left + kWheelSize, wheel_top + kWheelSize));
    const int rows_left = left + kWheelSize + 20;
    const int field_left = area.right - 12 - kFieldWidth;
    for (int channel = 0; channel < 3; ++channel) {
        // Rows sit 42 pixels apart, starting 14 below the wheel's top, so the third row spans
        // wheel_top+98 to wheel_top+126, inside the 140-pixel wheel height.
        const int top = wheel_top + 14 + channel * 42;
        labels_[channel]->SetRect(CRect(rows_left, top, rows_left + 18, top + kFieldHeight));
        // The 14-pixel slider starts 7 below the row top, which centres it in the 28-pixel row; it
        // runs from after the label to 14 pixels short of the field.
        sliders_[channel]->SetRect(CRect(rows_left + 26, top + 7, field_left - 14, top + 21));
        fields_[channel]->SetRect(CRect(field_left, top, field_left + kFieldWidth, top + kFieldHeight));
    }
    // The fixed colours go in one line, 10 pixels below the wheel.
    PlaceLines({fixed_.Line(0)}, CRect(left, wheel_top + kWheelSize + 10, area.right, area.bottom), 0, 8);
}

void FreeColourPanel::AddRoutes(ControlDispatchTable& table) {
    table.Add(kWheelId, quorvi::QN_COLORCHANGED, [this](const ControlNotice& notice) {
        // The wheel delivers the picked colour packed in lparam.
        Choose(quorvi::ColorRef(static_cast<std::uint32_t>(notice.lparam)));
        return quorvi::LRESULT(1);
    });
    table.AddRange(fixed_.FirstId(), fixed_.LastId(), quorvi::QN_CLICKED, [this](const ControlNotice& notice) {
        Choose(fixed_.ColourAt(fixed_.IndexOf(notice.id)));
        return quorvi::LRESULT(1);
    });
    // A slider reports each step of a drag and then its release; both follow the colour, and the light
    // jobs they cause fold into one while one waits.
    for (quorvi::UINT code : {quorvi::QN_POSCHANGED, quorvi::QN_CLICKED}) {
        // Whichever slider moved, the handler rebuilds the colour from all three.
        table.AddRange(kRedSliderId, kRedSliderId + 2, code, [this](const ControlNotice&) { return OnSliderMoved(); });
    }
    table.AddRange(kRedEditId, kRedEditId + 2, quorvi::QN_TEXTCHANGED,
                   [this](const ControlNotice& notice) { return OnFieldTyped(static_cast<int>(notice.id - kRedEditId)); });
    table.AddRange(kRedEditId, kRedEditId + 2, quorvi::QN_EDITEND,
                   [this](const ControlNotice& notice) { return OnFieldLeft(static_cast<int>(notice.id - kRedEditId)); });
}

// Lists only the picker's own controls; the swatch row is shown and hidden through fixed_ itself.
std::vector<quorvi::MControl*> FreeColourPanel::Controls() const {
    std::vector<quorvi::MControl*> controls{back_, caption_, wheel_};
    for (int channel = 0; channel < 3; ++channel) {
        controls.insert(controls.end(), {labels_[channel], sliders_[channel], fields_[channel]});
    }
    return controls;
}

void FreeColourPanel::Show(bool shown) {
    for (quorvi::MControl* control : Controls()) control->SetVisible(shown ? 1 : 0);
    fixed_.Show(shown);
}

// Before Build the wheel pointer is null, so the panel counts as hidden.
bool FreeColourPanel::IsShown() const { return wheel_ && wheel_->IsVisible(); }

void FreeColourPanel::ShowColour(quorvi::ColorRef colour) {
    colour_ = colour;
    // Wherever the colour came from, the wheel and the fixed colours show it too.
    wheel_->PointAt(colour);
    fixed_.CheckColour(colour);
    for (int channel = 0; channel < 3; ++channel) {
        const int value = Channel(colour, channel);
        sliders_[channel]->SetProgress(value);
        // Example: with a red byte of 0, a field reading "-5" parses to 0 and is left as typed,
        // while one reading "12" or nothing is rewritten to "0".
        if (ParseColourByte(fields_[channel]->GetEditText()) != value || fields_[channel]->GetEditText().empty()) {
            fields_[channel]->SetEditText(std::to_string(value).c_str());
        }
    }
}

void FreeColourPanel::Choose(quorvi::ColorRef colour) {
    // ShowColour runs first, so the controls already match when the callback runs.
    ShowColour(colour);
    if (on_chosen_) on_chosen_(colour);
}

quorvi::LRESULT FreeColourPanel::OnSliderMoved() {
    Choose(quorvi::ColorRef::FromRgb(static_cast<std::uint8_t>(sliders_[0]->GetProgress()),
                                     static_cast<std::uint8_t>(sliders_[1]->GetProgress()),
                                     static_cast<std::uint8_t>(sliders_[2]->GetProgress())));
    return 1;
}

quorvi::LRESULT FreeColourPanel::OnFieldTyped(int channel) {
    const std::optional<int> value = ParseColourByte(fields_[channel]->GetEditText());
    // Text that reads as no byte (empty, a lone minus) is left for the user to finish; OnFieldLeft
    // restores the byte if they leave it like that.
    if (!value) return 1;
    // Only this channel changes; the other two bytes come from colour_.
    const quorvi::ColorRef colour = WithChannel(colour_, channel, *value);
    // "300" is shown as the 255 it stands for; "30" on its way to "300" is left as typed.
    if (std::to_string(*value) != fields_[channel]->GetEditText()) {
        fields_[channel]->SetEditText(std::to_string(*value).c_str());
    }
    // Skipping an unchanged colour means turning, say, "007" into "7" hands no second choice to
    // the owner.
    if (colour != colour_) Choose(colour);
    return 1;
}

quorvi::LRESULT FreeColourPanel::OnFieldLeft(int channel) {
    // A field left empty, or with something the colour does not read, shows the colour's byte again.
    const std::string shown = std::to_string(Channel(colour_, channel));
    // Comparing first leaves text that already matches untouched.
    if (fields_[channel]->GetEditText() != shown) fields_[channel]->SetEditText(shown.c_str());
    return 1;
}

}  // namespace tastrel
