#pragma once
// Smoothing of the frequency levels across neighbouring columns, so the bars form hills instead of
// four-column steps. Both work in place.

#include <span>

namespace tastrel {

// Each block of `width` columns takes its mean: first the leading and the trailing block, then blocks
// from column 0 while they start below size − width. Widths outside 1..size leave the levels alone.
void SmoothBlocks(std::span<float> levels, int width);

// A moving average over `width` columns on each side, in place from left to right, so a column's left
// neighbours are already smoothed. The edge columns average over the columns that exist: column i
// (i < width) over columns 0..width + i, mirrored at the right end. Widths that leave no middle
// (2 × width + 1 > size, or below 1) leave the levels alone.
void SmoothMovingAverage(std::span<float> levels, int width);

}  // namespace tastrel
