/*
 * Helpers that add the program's common controls to a panel with shared fonts, skins and colours,
 * binding their caption or tooltip text numbers through the page's texts. Each returns the new
 * control so the page can keep and place it. Two further helpers act on existing controls: one
 * checks a radio button within its group, one reads a whole number from a text field.
 */
#include "app/pages/styled_controls.h"

#include <charconv>

#include "app/pages/page_controls.h"
#include "app/window/window_style.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/carea.h"
#include "quorviui/render/text.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr int kTitleSize = 15;
constexpr int kLabelSize = 13;
constexpr Argb kComboTextColour{0xFFE6E6E6};

// Shared by AddTitle and AddLabel, which differ only in size (15 against 13), bold against plain
// style, and colour.
MText* AddText(MControl& panel, UINT id, PageTexts& texts, int text, int size, int style, Argb colour) {
    auto* label = AddArea<MText>(panel, id);
    label->SetFontWidth(size);
    label->SetFontStyle(style);
    label->SetTextColor(colour);
    label->SetAlignment(kAlignLeft);
    label->EnableVCenter(1);
    texts.Caption(label, text);
    return label;
}

}  // namespace

MText* AddTitle(MControl& panel, UINT id, PageTexts& texts, int text) {
    return AddText(panel, id, texts, text, kTitleSize, kFontBold, kTitleTextColour);
}

MText* AddLabel(MControl& panel, UINT id, PageTexts& texts, int text) {
    return AddText(panel, id, texts, text, kLabelSize, 0, kLabelTextColour);
}

MButton* AddTextButton(MControl& panel, UINT id, PageTexts& texts, int text) {
    auto* button = AddControl<MButton>(panel, id);
    button->SetImage(kApplyButtonSkin, MButton::kStateCount);
    button->SetFontWidth(kLabelSize);
    texts.Caption(button, text);
    return button;
}

CImageButton* AddImageButton(MControl& panel, UINT id, const char* skin, PageTexts& texts, int tooltip) {
    auto* button = AddControl<CImageButton>(panel, id);
    button->SetImage(skin, MButton::kStateCount);
    texts.Tooltip(button, tooltip);
    return button;
}

CRadioButton* AddRadio(MControl& panel, UINT id, const std::string& group, PageTexts& texts, int text) {
    auto* radio = AddControl<CRadioButton>(panel, id);
    // The radio skin has 8 frames, unlike the other buttons, which take the button state count.
    radio->SetImage("btn_radiobox.png", 8);
    radio->SetGroupName(group);
    radio->SetFontWidth(kLabelSize);
    radio->SetTextColor(kLabelTextColour);
    texts.Caption(radio, text);
    return radio;
}

MEdit* AddTextField(MControl& panel, UINT id) {
    auto* field = AddControl<MEdit>(panel, id);
    field->SetImage("img_edit.png", MEdit::kStateCount);
    field->SetFontWidth(kLabelSize);
    return field;
}

// A text field with the same skin and font, limited to digits and to the given count of them.
MEdit* AddNumberField(MControl& panel, UINT id, std::size_t digits) {
    MEdit* field = AddTextField(panel, id);
    field->SetNumberOnly(1);
    field->SetLimitText(digits);
    return field;
}

MComboBox* AddComboBox(MControl& panel, UINT id) {
    auto* combo = AddControl<MComboBox>(panel, id);
    combo->SetBackImage("img_combobox.png");
    combo->SetFontWidth(kLabelSize);
    combo->SetTextColor(kComboTextColour);
    return combo;
}

CArea* AddCard(MControl& panel, UINT id, ColorRef colour, int transparency) {
    auto* card = AddArea<CArea>(panel, id);
    // The one transparency value is passed as both of the area's transparency arguments.
    card->SetTransparent(transparency, transparency, colour);
    return card;
}

void CheckRadio(CRadioButton& radio) {
    // The group is cleared before the check is set, so the new check is the last change made to
    // the group.
    radio.ResetGroupCheck();
    radio.SetControlCheck(1);
}

std::optional<int> FieldNumber(const MEdit& field) {
    const std::string text = field.GetEditText();
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    int value = 0;
    // from_chars accepts a leading minus but no plus, and it stops at the first non-digit: "  42x"
    // gives 42 and ignores the rest.
    const auto [end, error] = std::from_chars(first, last, value);
    // Empty or blank text, text not starting with a digit, and a value too large for an int, such
    // as "99999999999", all give no number.
    if (error != std::errc() || end == first) return std::nullopt;
    return value;
}

}  // namespace tastrel
