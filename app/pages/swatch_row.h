#pragma once
// A label and a row of colour swatches that form one group: a click checks one swatch and unchecks the
// others. The lighting page's preset groups, area groups, fixed colours and music colours are such rows.
// A swatch whose colour is kColourfulSwatch shows the multi-coloured picture instead of a colour.

#include <cstdint>
#include <string>
#include <vector>

#include "app/pages/control_lines.h"
#include "app/pages/page_texts.h"
#include "quorviui/base/colour.h"

namespace quorvi {
class CColorButton;
class MControl;
class MText;
}  // namespace quorvi

namespace tastrel {

inline constexpr std::uint32_t kColourfulSwatch = 0xFFFFFFFFu;

struct SwatchRowSpec {
    quorvi::UINT label_id = 0;  // 0: no label
    int label_text = 0;
    std::string label_suffix;  // after the text, for rows that share a text
    quorvi::UINT first_id = 0;
    std::vector<std::uint32_t> colours;  // 0x00BBGGRR, or kColourfulSwatch
    std::string group;
};

class SwatchRow {
public:
    static constexpr int kSwatchSize = 24;

    explicit SwatchRow(SwatchRowSpec row) : spec_(std::move(row)) {}

    void Build(quorvi::MControl& panel, PageTexts& texts);
    // The label at `label_width`, then the swatches.
    ControlLine Line(int label_width) const;

    void Show(bool shown);
    // Checks swatch `index` alone; an index outside the row unchecks all.
    void Check(int index);
    // Checks the swatch of that colour, or none when the row lacks it.
    void CheckColour(quorvi::ColorRef colour);
    // The swatch's place in the row, or -1 when the id is not one of them.
    int IndexOf(quorvi::UINT id) const;
    quorvi::ColorRef ColourAt(int index) const;
    quorvi::UINT FirstId() const { return spec_.first_id; }
    quorvi::UINT LastId() const { return spec_.first_id + static_cast<quorvi::UINT>(spec_.colours.size()) - 1; }

private:
    SwatchRowSpec spec_;
    quorvi::MText* label_ = nullptr;
    std::vector<quorvi::CColorButton*> swatches_;
};

}  // namespace tastrel
