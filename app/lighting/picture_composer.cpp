/*
 * Fills the output picture row by row. Rows 1..63 become bars by comparing each column's level
 * with the row's height, and row 0 becomes a meter that grows outwards from the middle.
 */
#include "app/lighting/picture_composer.h"

namespace tastrel {
namespace {

constexpr float kMeterOffset = 0.05f;
constexpr int kMeterHalf = 128;

}  // namespace

void ComposePicture(const ColourTable& bars, const ColourTable& background,
                    std::span<const float, kPictureColumns> levels, ColourTable& out) {
    for (int row = 1; row < kPictureRows; ++row) {
        // Example: row 48 has height 16 / 64 = 0.25, so a level of 0.3 lights it and a level of
        // 0.25 does not.
        const float height = static_cast<float>(kPictureRows - row) / kPictureRows;
        const quorvi::ColorRef* bar = bars.Row(row);
        const quorvi::ColorRef* back = background.Row(row);
        quorvi::ColorRef* target = out.Row(row);
        for (int column = 0; column < kPictureColumns; ++column) {
            target[column] = levels[column] > height ? bar[column] : back[column];
        }
    }
    const float meter = levels[kMeterLevelColumn] - kMeterOffset;
    for (int column = 0; column < kPictureColumns; ++column) {
        // Columns 127 and 128 both have distance 0, so the meter spreads evenly to both sides. A
        // meter of 0.5 (a level of 0.55) lights columns 64..191.
        const int distance = column < kMeterHalf ? kMeterHalf - 1 - column : column - kMeterHalf;
        out.At(0, column) = meter > static_cast<float>(distance) / kMeterHalf ? bars.At(0, column)
                                                                             : background.At(0, column);
    }
}

}  // namespace tastrel
