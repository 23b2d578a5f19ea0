#pragma once
// The music picture: 64 rows of 256 colours (0x00BBGGRR), stored row by row. Row 0 is the level meter
// across the top; rows 1..63 hold the frequency bars, row 63 at the bottom. The per-key stream samples it
// at each key's position.

#include "quorviui/base/colour.h"

#include <array>
#include <cstddef>

namespace tastrel {

inline constexpr int kPictureRows = 64;
inline constexpr int kPictureColumns = 256;

class ColourTable {
public:
    quorvi::ColorRef& At(int row, int column) { return cells_[Index(row, column)]; }
    quorvi::ColorRef At(int row, int column) const { return cells_[Index(row, column)]; }

    quorvi::ColorRef* Row(int row) { return cells_.data() + Index(row, 0); }
    const quorvi::ColorRef* Row(int row) const { return cells_.data() + Index(row, 0); }

    void Fill(quorvi::ColorRef colour) { cells_.fill(colour); }

private:
    static constexpr std::size_t Index(int row, int column) {
        return static_cast<std::size_t>(row) * kPictureColumns + static_cast<std::size_t>(column);
    }

    std::array<quorvi::ColorRef, kPictureRows * kPictureColumns> cells_{};
};

}  // namespace tastrel
