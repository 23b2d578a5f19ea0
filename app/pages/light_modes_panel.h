#pragma once
// The parameters of the light mode shown on the lighting page: brightness, speed, direction, one colour or
// colourful, the preset groups, the six area groups and the free colour picker. Which groups show is the
// mode's control bits; each change is stored in the mode's row first and then sent: the parameters with
// the wait dialog, the colours folded into a light update that is still waiting.

#include <array>
#include <vector>

#include "app/pages/control_lines.h"
#include "app/pages/current_light.h"
#include "app/pages/free_colour_panel.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/pages/swatch_row.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class CCheckButton;
class CColorButton;
class CRadioButton;
class KeyboardCtrl;
class MControl;
class MSlider;
class MText;
}  // namespace quorvi

namespace tastrel {

class LightModesPanel {
public:
    LightModesPanel(PageHost& host, PageTexts& texts, CurrentLight& light);

    void Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view);
    // The groups' lines in `column`, from its top; returns the y below the last line shown. The picker
    // and the area groups go into `side`.
    int PlaceColumn(quorvi::CRect column);
    void PlaceSide(quorvi::CRect side);
    void AddRoutes(ControlDispatchTable& table);

    // The sliders' maxima of the model.
    void SetLimits(const LayoutState& layout);
    // Shows the groups of the row's mode with the row's values; the device type decides how a direction
    // shows.
    void ShowFor(const LightRecord& row, int device_type);

    // A colour chosen with the picker, or taken from a key: the mode's colour, or the brush of the user
    // light mode.
    void ChooseColour(quorvi::ColorRef colour);

private:
    quorvi::LRESULT OnBrightness();
    quorvi::LRESULT OnSpeed();
    quorvi::LRESULT OnDirection(quorvi::UINT id);
    quorvi::LRESULT OnPreset(const SwatchRow& row, quorvi::UINT id);
    quorvi::LRESULT OnArea(quorvi::UINT id);
    quorvi::LRESULT OnColourful();
    // Colourful switched on or off; off takes the row's colour when a colour choice switched it off, and red
    // when the user did.
    void ApplyColourful(bool from_colour_choice);
    // The colour as the mode's one colour (or the brush), in the current-colour button and the picker.
    void TakeColour(LightRecord& row, quorvi::ColorRef colour);

    PageHost& host_;
    PageTexts& texts_;
    CurrentLight& light_;
    quorvi::KeyboardCtrl* view_ = nullptr;

    quorvi::MText* brightness_label_ = nullptr;
    quorvi::MSlider* brightness_ = nullptr;
    quorvi::MText* speed_label_ = nullptr;
    quorvi::MSlider* speed_ = nullptr;
    quorvi::MText* direction_label_ = nullptr;
    std::array<quorvi::CRadioButton*, 4> directions_{};  // left, right, up, down
    quorvi::CCheckButton* colourful_ = nullptr;
    quorvi::MText* brush_label_ = nullptr;
    quorvi::CColorButton* current_colour_ = nullptr;
    std::array<SwatchRow, 3> presets_;
    std::vector<SwatchRow> areas_;
    FreeColourPanel picker_;
    quorvi::CRect side_;
};

}  // namespace tastrel
