#pragma once
// The page controls the program draws alike wherever they appear, made with their texts bound: titles
// and labels, text buttons on the apply skin, image buttons, radio buttons of a group, text fields and
// combo boxes with their skins, and background cards.

#include <cstddef>
#include <optional>
#include <string>

#include "app/pages/page_texts.h"
#include "quorviui/base/colour.h"
#include "quorviui/os/messages.h"

namespace quorvi {
class CArea;
class CImageButton;
class CRadioButton;
class MButton;
class MComboBox;
class MControl;
class MEdit;
class MText;
}  // namespace quorvi

namespace tastrel {

// Colours of the page controls' texts.
inline constexpr quorvi::Argb kTitleTextColour{0xFFFFFFFF};
inline constexpr quorvi::Argb kLabelTextColour{0xFFE6E6E6};

// A section title (bold) or a label, left-aligned and vertically centred.
quorvi::MText* AddTitle(quorvi::MControl& panel, quorvi::UINT id, PageTexts& texts, int text);
quorvi::MText* AddLabel(quorvi::MControl& panel, quorvi::UINT id, PageTexts& texts, int text);
// A push button with a caption, on the four-frame apply skin.
quorvi::MButton* AddTextButton(quorvi::MControl& panel, quorvi::UINT id, PageTexts& texts, int text);
// A button showing a four-frame picture, with a tooltip.
quorvi::CImageButton* AddImageButton(quorvi::MControl& panel, quorvi::UINT id, const char* skin, PageTexts& texts,
                                     int tooltip);
// A radio button of the named group.
quorvi::CRadioButton* AddRadio(quorvi::MControl& panel, quorvi::UINT id, const std::string& group, PageTexts& texts,
                               int text);
// A text field on the edit skin; a number field takes digits only, at most `digits` of them.
quorvi::MEdit* AddTextField(quorvi::MControl& panel, quorvi::UINT id);
quorvi::MEdit* AddNumberField(quorvi::MControl& panel, quorvi::UINT id, std::size_t digits);
// A combo box on the combo skin; its items are the page's to add.
quorvi::MComboBox* AddComboBox(quorvi::MControl& panel, quorvi::UINT id);
// A background rectangle behind a group of controls, drawn below every control of the panel.
quorvi::CArea* AddCard(quorvi::MControl& panel, quorvi::UINT id, quorvi::ColorRef colour, int transparency);

// Checks the radio button and clears the rest of its group, also while it is disabled.
void CheckRadio(quorvi::CRadioButton& radio);

// The number a field holds, when it holds one (leading blanks allowed, digits only).
std::optional<int> FieldNumber(const quorvi::MEdit& field);

}  // namespace tastrel
