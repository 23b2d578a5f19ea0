/*
 * Shrinks a 32-bit picture by box filtering. For each target pixel, SourceSpan finds the source
 * rows and columns that map onto it. The red, green and blue sums over that box are divided with
 * rounding, and the means are packed back into 0x00RRGGBB.
 */
#include "app/lighting/pixel_image.h"

#include <algorithm>
#include <cstring>

namespace tastrel {
namespace {

struct Span {
    int first;
    int end;
};

// The source rows (or columns) that fall on target row `index` of `count`: never empty.
Span SourceSpan(int index, int count, int length) {
    // The product is taken in 64 bits, so index × length cannot overflow int. Example: 1920
    // columns into 16 give boxes of 120, so target column 3 covers source columns 360..479.
    const int first = static_cast<int>(static_cast<long long>(index) * length / count);
    const int end = static_cast<int>(static_cast<long long>(index + 1) * length / count);
    // When the source is smaller than the target, first and end can be equal. Widening to one
    // pixel makes the target sample that source pixel: with 4 columns into 8, target 0 gives 0..0,
    // widened to 0..1.
    return {first, std::max(end, first + 1)};
}

}  // namespace

void BoxShrink(const std::uint8_t* source, int width, int height, std::size_t stride, PixelImage& target) {
    if (width <= 0 || height <= 0) return;
    for (int ty = 0; ty < target.height; ++ty) {
        const Span rows = SourceSpan(ty, target.height, height);
        for (int tx = 0; tx < target.width; ++tx) {
            const Span columns = SourceSpan(tx, target.width, width);
            std::uint32_t red = 0;
            std::uint32_t green = 0;
            std::uint32_t blue = 0;
            for (int y = rows.first; y < rows.end; ++y) {
                const std::uint8_t* row = source + static_cast<std::size_t>(y) * stride;
                for (int x = columns.first; x < columns.end; ++x) {
                    std::uint32_t pixel;
                    // memcpy reads the pixel without assuming the row is 4-byte aligned.
                    std::memcpy(&pixel, row + static_cast<std::size_t>(x) * sizeof pixel, sizeof pixel);
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                }
            }
            const std::uint32_t count =
                static_cast<std::uint32_t>((rows.end - rows.first) * (columns.end - columns.first));
            // Half the count is added before dividing, to round to nearest: a sum of 5 over 2
            // pixels gives 3.
            const auto mean = [count](std::uint32_t sum) { return (sum + count / 2) / count; };
            target.pixels[static_cast<std::size_t>(ty) * target.width + tx] =
                (mean(red) << 16) | (mean(green) << 8) | mean(blue);
        }
    }
}

}  // namespace tastrel
