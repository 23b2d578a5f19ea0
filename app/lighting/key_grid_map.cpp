/*
 * Builds the key grid map from a layout. The grid is first clamped to the key matrix, then walked
 * row by row, and each key that exists gets a cell with its code, its light index and the picture
 * pixel it samples. Cells are packed without gaps, so missing keys leave no empty cells. Picture
 * rows are spread evenly over the bar area below the meter row, and picture columns go from 0 in
 * equal whole steps.
 */
#include "app/lighting/key_grid_map.h"

#include "app/lighting/colour_table.h"

#include <algorithm>

namespace tastrel {
namespace {

// The bar area spans rows 1..63; keys sample the middle of their band below the meter row.
constexpr int kBarAreaHeight = kPictureRows - 2;
constexpr int kBarAreaTop = 2;

}  // namespace

KeyGridMap KeyGridMap::FromLayout(const LayoutState& layout) {
    KeyGridMap map;
    map.rows_ = std::clamp(layout.row_count, 0, kKeyMatrixRows);
    map.columns_ = std::clamp(layout.col_count, 0, kKeyMatrixColumns);
    if (map.rows_ == 0 || map.columns_ == 0) {
        map.rows_ = map.columns_ = 0;
        return map;
    }
    // Example: 32 columns give a step of 255 / 32 = 7, so grid column 31 samples picture column
    // 217.
    const int column_step = (kPictureColumns - 1) / map.columns_;
    const int row_step = kBarAreaHeight / map.rows_;
    for (int row = 0; row < map.rows_; ++row) {
        // Example: 8 rows give q = 62 / 8 = 7. Row 0 samples picture row ⌊2 + 3.5⌋ = 5, and row 7
        // samples ⌊2 + 49 + 3.5⌋ = 54.
        const int picture_row = static_cast<int>(kBarAreaTop + row * row_step + row_step * 0.5);
        for (int column = 0; column < map.columns_; ++column) {
            const int code = layout.KeyAt(row, column);
            if (code == kNoKey) continue;
            // Rows and columns were clamped to the matrix, so count_ cannot pass the size of
            // cells_.
            KeyGridCell& cell = map.cells_[map.count_++];
            cell.row = row;
            cell.column = column;
            cell.key_code = code;
            cell.light_index = layout.LightIndex(code).value_or(-1);
            cell.picture_row = picture_row;
            cell.picture_column = column_step * column;
        }
    }
    return map;
}

}  // namespace tastrel
