#pragma once
// A small 32-bit picture, 0x00RRGGBB per pixel row by row, and the box filter that shrinks the screen
// into it: each target pixel is the rounded mean of the source pixels that fall on it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tastrel {

struct PixelImage {
    PixelImage(int width_, int height_)
        : width(width_), height(height_), pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// Shrinks a picture of 0x00RRGGBB pixels (`stride` bytes from one row to the next; the top byte is
// ignored) into `target`, keeping the target's size. A source smaller than the target is sampled
// instead, one source pixel per target pixel or more.
void BoxShrink(const std::uint8_t* source, int width, int height, std::size_t stride, PixelImage& target);

inline void BoxShrink(const PixelImage& source, PixelImage& target) {
    BoxShrink(reinterpret_cast<const std::uint8_t*>(source.pixels.data()), source.width, source.height,
              static_cast<std::size_t>(source.width) * sizeof(std::uint32_t), target);
}

}  // namespace tastrel
