#pragma once
// Per-key painting in the user light mode: the keyboard view shows the painted set of the slot chosen in
// the slot selector, a click on a key paints it with the brush or wipes it, a frame dragged with the left
// button paints every key inside it and one dragged with the right button wipes them, and "fill all" and
// "clear all" do the whole keyboard. Ctrl and a click take a key's colour into the brush. Each stroke
// stores the slot's whole set in one transaction and uploads it.

#include <functional>
#include <map>

#include "app/pages/control_lines.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"
#include "quorviui/base/colour.h"

namespace quorvi {
class KeyboardCtrl;
class MButton;
class MComboBox;
class MControl;
class MText;
}  // namespace quorvi

namespace tastrel {

class KeyPaintingPanel {
public:
    using ColourPicked = std::function<void(quorvi::ColorRef colour)>;

    KeyPaintingPanel(PageHost& host, PageTexts& texts, ColourPicked on_picked)
        : host_(host), texts_(texts), on_picked_(std::move(on_picked)) {}

    void Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view);
    // The panel's lines in `column` from its top.
    void PlaceColumn(quorvi::CRect column);
    void AddRoutes(ControlDispatchTable& table);

    // Shows the panel for the user light mode (the view paints, the slot's set is loaded, the brush is the
    // row's colour) or hides it for any other mode.
    void ShowFor(const LightRecord& row);

private:
    bool Shown() const;
    quorvi::LRESULT OnViewClicked(std::uint32_t key_code);
    quorvi::LRESULT OnFrameWiped();
    quorvi::LRESULT OnSlotChosen(int position);
    // Every key in one colour.
    void PaintAll(quorvi::ColorRef colour);
    // The keys framed by a drag take the colour and lose their marks.
    void PaintFramed(quorvi::ColorRef colour);
    // The brush takes the colour the key had before the click.
    void PickColour(std::uint32_t key_code);
    // Stores the view's colours as the slot's set and uploads it; a set the store refuses is shown as it
    // still is instead.
    void StoreStroke();
    void LoadSet();

    PageHost& host_;
    PageTexts& texts_;
    ColourPicked on_picked_;
    quorvi::KeyboardCtrl* view_ = nullptr;
    quorvi::MComboBox* slot_ = nullptr;
    quorvi::MButton* apply_ = nullptr;
    quorvi::MButton* fill_ = nullptr;
    quorvi::MButton* clear_ = nullptr;
    quorvi::MText* hint_ = nullptr;
    // The stored set of the slot shown, by key code: what the view showed before a click changed it.
    std::map<std::uint32_t, quorvi::ColorRef> stored_;
};

}  // namespace tastrel
