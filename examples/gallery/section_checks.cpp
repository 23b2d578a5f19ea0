// Check boxes, radio buttons, switches and sensitivity entries.

#include "examples/gallery/gallery_page.h"
#include "examples/gallery/pinned.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/cswitch_button.h"
#include "quorviui/controls/dpi_control.h"

namespace gallery {

using namespace quorvi;

namespace {

// Builds one row with a pinned cell for each of the CCheckButton::kStateCount states of Check,
// e.g. a check box or a radio button.
template <typename Check>
void EightStates(GalleryPage& page, const char* class_name, const char* skin) {
    page.Row(class_name, 24);
    // PinnedCheck::Pin splits state into state % kCheckedOffset for the base look and state >=
    // kCheckedOffset for the checked look; with the offset of 4 given in Pin's comment, 6 gives
    // base 2 and checked, which matches "checked pressed".
    for (int state = 0; state < CCheckButton::kStateCount; ++state) {
        auto* check = page.Add<PinnedCheck<Check>>(page.Cell(92, kCheckStateNames[state]), "Option");
        // The skin has as many frames as there are pinned states, so each index has its own
        // picture.
        check->SetImage(skin, CCheckButton::kStateCount);
        check->Pin(state);
    }
}

}  // namespace

void BuildChecks(GalleryPage& page) {
    EightStates<CCheckButton>(page, "CCheckButton", "btn_checkbox.png");
    // These two check boxes are neither pinned nor checked, so they are the ones to try.
    page.Row("CCheckButton (Space toggles when focused)", 24);
    for (const char* text : {"Start with the system", "Show the tray icon"}) {
        auto* check = page.Create<CCheckButton>("CCheckButton", page.Cell(200), text);
        check->SetImage("btn_checkbox.png", CCheckButton::kStateCount);
    }

    EightStates<CRadioButton>(page, "CRadioButton", "btn_radiobox.png");
    page.Row("CRadioButton (groups \"speed\" and \"side\")", 24);
    const char* speeds[] = {"Slow", "Medium", "Fast"};
    // Of the three speeds only Medium (i == 1) starts checked in the "speed" group.
    for (int i = 0; i < 3; ++i) {
        auto* radio = page.Create<CRadioButton>("CRadioButton", page.Cell(110), speeds[i]);
        radio->SetImage("btn_radiobox.png", CCheckButton::kStateCount);
        radio->SetGroupName("speed");
        if (i == 1) radio->SetCheck(1);
    }
    // The "side" pair is a second group, so checking in it is separate from "speed".
    for (const char* side : {"Left", "Right"}) {
        auto* radio = page.Create<CRadioButton>("CRadioButton", page.Cell(110), side);
        radio->SetImage("btn_radiobox.png", CCheckButton::kStateCount);
        radio->SetGroupName("side");
        radio->SetCheck(1);
    }

    page.Row("CSwitchButton", 24);
    const char* switch_states[] = {"off", "off hover", "on", "on hover", "disabled"};
    // pins pairs with switch_states by index: 0 and 1 are off and off hover, 4 and 5 are the same
    // looks checked (on), and 3 is disabled and unchecked.
    const int pins[] = {0, 1, 4, 5, 3};
    for (int i = 0; i < 5; ++i) {
        auto* pinned = page.Add<PinnedCheck<CSwitchButton>>(page.Cell(60, switch_states[i]));
        // A switch takes two skins, the off one and then the on one, each with 4 frames.
        pinned->SetImage("btn_switch_off.png", "btn_switch_on.png", 4);
        pinned->Pin(pins[i]);
    }
    page.Create<CSwitchButton>("CSwitchButton", page.Cell(60, "try it"))->SetImage("btn_switch_off.png", "btn_switch_on.png", 4);
    // With no SetImage call, this cell shows the switch without a skin.
    page.Create<CSwitchButton>("CSwitchButton", page.Cell(60, "no skin"));

    page.Row("DPIControl (one group)", 26);
    // All three entries join the group "dpi", and only the 1600 entry starts checked.
    const std::pair<int, ColorRef> levels[] = {{800, ColorRef(0x0000FF)}, {1600, ColorRef(0x00FF00)}, {3200, ColorRef(0x0080FF)}};
    for (const auto& [value, colour] : levels) {
        auto* dpi = page.Add<DPIControl>(page.Cell(130));
        dpi->SetGroupName("dpi");
        dpi->SetDPIValue(value);
        dpi->SetColor(colour);
        if (value == 1600) dpi->SetCheck(1);
    }
}

}  // namespace gallery
