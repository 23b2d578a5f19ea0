/*
 * Lays out and shows lines of controls. A line's visibility is read from one control, and
 * PlaceLines uses it to skip hidden lines without leaving a gap. ShowLine switches every control
 * of a line at once.
 */
#include "app/pages/control_lines.h"

namespace tastrel {

bool ControlLine::Shown() const {
    const quorvi::MControl* decides = key;
    // Without a key, the first non-null cell decides; a line of empty cells only is never shown.
    for (auto cell = cells.begin(); !decides && cell != cells.end(); ++cell) decides = cell->control;
    return decides && decides->IsVisible();
}

int PlaceLines(const std::vector<ControlLine>& lines, quorvi::CRect area, int line_gap, int cell_gap) {
    int top = area.top;
    for (const ControlLine& line : lines) {
        if (!line.Shown()) continue;
        int left = area.left;
        for (const ControlCell& cell : line.cells) {
            // An empty cell still advances the column, so later cells stay aligned.
            if (!cell.control) {
                left += cell.width + cell_gap;
                continue;
            }
            const int height = cell.height > 0 ? cell.height : line.height;
            // Centred in the line: a 20-pixel cell in a 30-pixel line starts 5 pixels below the
            // line's top.
            const int cell_top = top + (line.height - height) / 2;
            cell.control->SetRect(quorvi::CRect(left, cell_top, left + cell.width, cell_top + height));
            left += cell.width + cell_gap;
        }
        top += line.height + line_gap;
    }
    return top;
}

void ShowLine(const ControlLine& line, bool shown) {
    for (const ControlCell& cell : line.cells) {
        if (cell.control) cell.control->SetVisible(shown ? 1 : 0);
    }
}

}  // namespace tastrel
