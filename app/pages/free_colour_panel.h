#pragma once
// The free colour picker of the lighting page: a colour wheel, red, green and blue as sliders and as
// decimal fields, and nine fixed colours, all showing one colour. Whatever the user picks with any of them
// is handed on as one colour choice; what a choice means (the mode's colour, the brush) is its owner's
// business.

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/pages/control_lines.h"
#include "app/pages/page_texts.h"
#include "app/pages/swatch_row.h"
#include "app/window/control_dispatch.h"
#include "quorviui/base/colour.h"

namespace quorvi {
class CArea;
class CirclePalette;
class MControl;
class MEdit;
class MSlider;
class MText;
}  // namespace quorvi

namespace tastrel {

// A colour byte typed into a field: digits, perhaps signed, held to 0..255. None for anything else (empty
// text, letters), which the field then simply keeps until the user goes on typing.
std::optional<int> ParseColourByte(std::string_view text);

class FreeColourPanel {
public:
    using ColourChosen = std::function<void(quorvi::ColorRef colour)>;

    FreeColourPanel(PageTexts& texts, ColourChosen on_chosen);

    void Build(quorvi::MControl& panel);
    // The picker inside `area` (window coordinates).
    void Place(quorvi::CRect area);
    void AddRoutes(ControlDispatchTable& table);

    void Show(bool shown);
    bool IsShown() const;
    // Sets the sliders and fields to the colour. A field that already reads a byte's value is left alone,
    // so typing into it is not interrupted.
    void ShowColour(quorvi::ColorRef colour);
    quorvi::ColorRef Colour() const { return colour_; }

private:
    void Choose(quorvi::ColorRef colour);
    quorvi::LRESULT OnSliderMoved();
    quorvi::LRESULT OnFieldTyped(int channel);
    quorvi::LRESULT OnFieldLeft(int channel);
    std::vector<quorvi::MControl*> Controls() const;

    PageTexts& texts_;
    ColourChosen on_chosen_;
    quorvi::ColorRef colour_{0x0000FF};

    quorvi::MText* caption_ = nullptr;
    quorvi::CArea* back_ = nullptr;
    quorvi::CirclePalette* wheel_ = nullptr;
    std::array<quorvi::MText*, 3> labels_{};
    std::array<quorvi::MSlider*, 3> sliders_{};
    std::array<quorvi::MEdit*, 3> fields_{};
    SwatchRow fixed_;
};

}  // namespace tastrel
