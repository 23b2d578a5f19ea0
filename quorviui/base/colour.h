#pragma once
// Colour value types. ColorRef is the stored form, 0x00BBGGRR; Argb is the drawing form,
// 0xAARRGGBB. Both are plain 32-bit values so they can be kept in tables and records as they are.

#include <cstdint>

namespace quorvi {

struct ColorRef {
    std::uint32_t value = 0;

    constexpr ColorRef() = default;
    constexpr explicit ColorRef(std::uint32_t v) : value(v) {}
    static constexpr ColorRef FromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return ColorRef(std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16));
    }
    constexpr std::uint8_t R() const { return std::uint8_t(value & 0xFF); }
    constexpr std::uint8_t G() const { return std::uint8_t((value >> 8) & 0xFF); }
    constexpr std::uint8_t B() const { return std::uint8_t((value >> 16) & 0xFF); }
    friend constexpr bool operator==(const ColorRef&, const ColorRef&) = default;
};

struct Argb {
    std::uint32_t value = 0;

    constexpr Argb() = default;
    constexpr explicit Argb(std::uint32_t v) : value(v) {}
    static constexpr Argb FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Argb((std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b);
    }
    static constexpr Argb FromColorRef(ColorRef c, std::uint8_t alpha = 0xFF) { return FromArgb(alpha, c.R(), c.G(), c.B()); }
    constexpr std::uint8_t A() const { return std::uint8_t(value >> 24); }
    constexpr std::uint8_t R() const { return std::uint8_t((value >> 16) & 0xFF); }
    constexpr std::uint8_t G() const { return std::uint8_t((value >> 8) & 0xFF); }
    constexpr std::uint8_t B() const { return std::uint8_t(value & 0xFF); }
    constexpr ColorRef ToColorRef() const { return ColorRef::FromRgb(R(), G(), B()); }
    friend constexpr bool operator==(const Argb&, const Argb&) = default;
};

}  // namespace quorvi
