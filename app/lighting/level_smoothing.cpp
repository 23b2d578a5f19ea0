/*
 * Implements the two in-place column smoothers. Both average with Mean, which divides a plain sum
 * by the count.
 */
#include "app/lighting/level_smoothing.h"

#include <algorithm>
#include <numeric>

namespace tastrel {
namespace {

float Mean(const float* first, int count) {
    return std::accumulate(first, first + count, 0.0f) / static_cast<float>(count);
}

}  // namespace

void SmoothBlocks(std::span<float> levels, int width) {
    const int size = static_cast<int>(levels.size());
    if (width < 1 || width > size) return;
    float* s = levels.data();
    const auto average = [&](int start) { std::fill_n(s + start, width, Mean(s + start, width)); };
    average(0);
    // The trailing block is averaged before the loop. With size 64 and width 10 it covers columns
    // 54..63, and the loop's last block, starting at 50, averages columns 54..59 a second time
    // from values that are already smoothed.
    average(size - width);
    for (int start = 0; start < size - width; start += width) average(start);
}

void SmoothMovingAverage(std::span<float> levels, int width) {
    const int size = static_cast<int>(levels.size());
    if (width < 1 || 2 * width + 1 > size) return;
    float* s = levels.data();
    // Both ends are written in place, so left edge column i already averages over the smoothed
    // columns 0..i−1.
    for (int i = 0; i < width; ++i) {
        s[i] = Mean(s, width + i + 1);
        s[size - 1 - i] = Mean(s + size - 1 - width - i, width + i + 1);
    }
    const float span = static_cast<float>(2 * width + 1);
    // Each middle column averages 2 × width + 1 columns. Those to its left are already smoothed;
    // those to its right are not, except any the edge loop has already written.
    for (int i = width; i < size - width - 1; ++i) {
        s[i] = std::accumulate(s + i - width, s + i + width + 1, 0.0f) / span;
    }
}

}  // namespace tastrel
