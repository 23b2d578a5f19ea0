#pragma once
// A small GIF89a encoder for palette animations: one global palette, full-canvas frames with
// their own delay, an optional transparent index and the Netscape loop extension.

#include <cstdint>
#include <vector>

namespace tastrel::skingen {

struct GifFrame {
    std::vector<std::uint8_t> pixels;  // width × height palette indices, rows top to bottom
    int delay_centiseconds = 5;
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, 1 to 256 entries
    int transparent_index = -1;          // -1: every pixel is opaque
    int loop_count = 0;                  // 0 repeats for ever
    std::vector<GifFrame> frames;
};

// The encoded file, or empty when the animation is not valid (no frames, a size outside
// 1..65535, a palette outside 1..256 entries, a frame of the wrong size or an index past the
// palette).
std::vector<std::uint8_t> EncodeGif(const GifAnimation& animation);

// The LZW code stream of one frame's indices with the given minimum code size (2..8), before it
// is cut into sub-blocks.
std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indices, int min_code_size);

}  // namespace tastrel::skingen
