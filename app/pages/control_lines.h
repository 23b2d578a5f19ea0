#pragma once
// Panels whose groups of controls come and go with the light mode lay them out as lines: each line holds
// controls side by side, and only lines that are shown take room, so the groups a mode has sit together at
// the top of their column instead of leaving holes where the others would be.

#include <vector>

#include "quorviui/core/mcontrol.h"

namespace tastrel {

struct ControlCell {
    quorvi::MControl* control = nullptr;  // null: an empty cell that only takes its width
    int width = 0;
    int height = 0;  // 0: the line's height; otherwise centred in the line
};

struct ControlLine {
    int height = 0;
    std::vector<ControlCell> cells;
    // The control whose visibility decides whether the line shows; null: its first control.
    quorvi::MControl* key = nullptr;

    bool Shown() const;
};

// Places the shown lines one under another from the top of `area`, `line_gap` apart, their cells left to
// right `cell_gap` apart. Returns the y below the last line placed.
int PlaceLines(const std::vector<ControlLine>& lines, quorvi::CRect area, int line_gap, int cell_gap);

// Shows or hides every control of the line.
void ShowLine(const ControlLine& line, bool shown);

}  // namespace tastrel
