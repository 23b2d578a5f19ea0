/*
 * Builds one row of colour swatches on a panel and keeps their check marks in step. Build must run
 * first: it creates the optional label and one CColorButton per spec colour, and stores them.
 * Line, Show, Check and CheckColour then work on those stored controls. The swatch ids rise from
 * first_id, which IndexOf and LastId rely on.
 */
#include "app/pages/swatch_row.h"

#include "app/pages/page_controls.h"
#include "quorviui/colour/ccolor_button.h"
#include "quorviui/controls/mtext.h"

namespace tastrel {
namespace {

constexpr const char* kColourfulPicture = "btn_colorful.png";

}  // namespace

void SwatchRow::Build(quorvi::MControl& panel, PageTexts& texts) {
    if (spec_.label_id != 0) {
        label_ = AddControl<quorvi::MText>(panel, spec_.label_id);
        // The label's title comes from this callback: the source's text for spec_.label_text plus
        // the suffix. The callback keeps `this`, so the row must stay alive and in place while
        // texts can still call it.
        texts.Custom([this](const TextSource& source) {
            label_->SetTitle((source(spec_.label_text) + spec_.label_suffix).c_str());
        });
    }
    quorvi::UINT id = spec_.first_id;
    for (std::uint32_t colour : spec_.colours) {
        // Ids rise by one per swatch from first_id. swatches_ keeps the order of spec_.colours, so
        // index i names the same swatch in Check, ColourAt and IndexOf.
        auto* swatch = AddControl<quorvi::CColorButton>(panel, id++);
        swatch->SetGroupName(spec_.group.c_str());
        if (colour == kColourfulSwatch) {
            swatch->SetImage(kColourfulPicture, 1);
        } else {
            swatch->SetColor(quorvi::ColorRef(colour));
        }
        swatches_.push_back(swatch);
    }
}

ControlLine SwatchRow::Line(int label_width) const {
    // The line is the swatch size plus 6 high, so 30 for 24-pixel swatches. The label cell is
    // added only when Build made a label.
    ControlLine line{kSwatchSize + 6, {}};
    if (label_) line.cells.push_back({label_, label_width, 0});
    for (quorvi::CColorButton* swatch : swatches_) line.cells.push_back({swatch, kSwatchSize, kSwatchSize});
    return line;
}

void SwatchRow::Show(bool shown) {
    if (label_) label_->SetVisible(shown ? 1 : 0);
    for (quorvi::CColorButton* swatch : swatches_) swatch->SetVisible(shown ? 1 : 0);
}

void SwatchRow::Check(int index) {
    for (int i = 0; i < static_cast<int>(swatches_.size()); ++i) swatches_[i]->SetControlCheck(i == index ? 1 : 0);
}

void SwatchRow::CheckColour(quorvi::ColorRef colour) {
    // The multi-coloured swatch's mark is no colour, so it never matches. A swatch of that colour that
    // is checked already stays so: the row may hold a colour twice.
    int match = -1;
    for (int i = 0; i < static_cast<int>(swatches_.size()); ++i) {
        if (ColourAt(i) != colour) continue;
        if (swatches_[i]->GetCheck()) return;
        if (match < 0) match = i;
    }
    Check(match);
}

int SwatchRow::IndexOf(quorvi::UINT id) const {
    // Example: first_id 100 with five colours gives ids 100 to 104, so id 103 yields 3 and id 105
    // yields -1.
    if (id < FirstId() || id > LastId()) return -1;
    return static_cast<int>(id - FirstId());
}

quorvi::ColorRef SwatchRow::ColourAt(int index) const {
    if (index < 0 || index >= static_cast<int>(spec_.colours.size())) return {};
    return quorvi::ColorRef(spec_.colours[index]);
}

}  // namespace tastrel
