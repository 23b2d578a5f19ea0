#pragma once
// Where each key of the layout's key grid takes its streamed colour: a cell (row, column) of the grid maps
// to a pixel of the music picture, and carries the key's code and its light index (its place in the
// keyboard's colour table). Worked out when a profile is applied, so the worker's step only looks up.

#include "app/core/keyboard_layout.h"

#include <array>
#include <cstddef>
#include <span>

namespace tastrel {

struct KeyGridCell {
    int row = 0;
    int column = 0;
    int key_code = 0;
    int light_index = -1;  // -1: the key has no place in the colour table
    int picture_row = 0;
    int picture_column = 0;
};

class KeyGridMap {
public:
    // Grid column j maps to picture column (255 div columns) × j, grid row r to picture row
    // ⌊2 + r·q + q/2⌋ with q = 62 div rows. A grid larger than the 8 × 32 key matrix is cut to it; a grid
    // without rows or columns maps nothing.
    static KeyGridMap FromLayout(const LayoutState& layout);

    std::span<const KeyGridCell> Cells() const { return std::span(cells_).first(count_); }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

private:
    std::array<KeyGridCell, kKeyMatrixRows * kKeyMatrixColumns> cells_{};
    std::size_t count_ = 0;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace tastrel
