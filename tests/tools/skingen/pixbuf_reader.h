#pragma once
// Reads pictures back the way the UI library decodes them (gdk-pixbuf), as straight RGBA, so the
// tests check what the program will really see.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tastrel::skingen::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, rows top to bottom

    std::uint32_t At(int x, int y) const { return rgba[std::size_t(y) * width + x]; }
    static std::uint8_t Alpha(std::uint32_t p) { return std::uint8_t(p); }
};

// A still picture (PNG, ICO); empty on failure, with the loader's message in `error`.
Picture ReadPicture(const std::filesystem::path& file, std::string* error = nullptr);
Picture ReadPicture(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

struct AnimationFrame {
    Picture picture;
    int delay_ms = 0;
};
// The first `count` frames an animation viewer shows, stepping by each frame's delay.
std::vector<AnimationFrame> ReadAnimationFrames(const std::vector<std::uint8_t>& bytes, int count);
std::vector<AnimationFrame> ReadAnimationFrames(const std::filesystem::path& file, int count);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace tastrel::skingen::test
