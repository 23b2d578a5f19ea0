#pragma once
// The colours of the dark theme. They grow out of the window colours the UI library starts with
// (background 0x130D09 and border 0x555028 as COLORREF, selection 0xFF285055, text 0xFFE6E6E6) so
// skins, window fills and control-drawn text sit together.

#include <cmath>
#include <cstdint>

namespace tastrel::skingen {

struct Rgb {
    double r = 0, g = 0, b = 0;

    static constexpr Rgb Hex(std::uint32_t rrggbb) {
        return {double((rrggbb >> 16) & 0xFF) / 255.0, double((rrggbb >> 8) & 0xFF) / 255.0,
                double(rrggbb & 0xFF) / 255.0};
    }
    // Linear blend towards `other`; t = 0 keeps this colour, 1 gives `other`.
    constexpr Rgb Mix(Rgb other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
};

// HSV to RGB: hue in degrees (any value, taken modulo 360), saturation and value 0..1.
inline Rgb FromHsv(double hue, double saturation, double value) {
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = value - c;
    const double sectors[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const auto& s = sectors[int(h) % 6];
    return {s[0] + m, s[1] + m, s[2] + m};
}

namespace theme {
inline constexpr Rgb kWindow = Rgb::Hex(0x090D13);         // the window fill
inline constexpr Rgb kFrameBorder = Rgb::Hex(0x285055);    // window border and selection
inline constexpr Rgb kText = Rgb::Hex(0xE6E6E6);
inline constexpr Rgb kPanel = Rgb::Hex(0x0F151D);
inline constexpr Rgb kField = Rgb::Hex(0x0A1119);          // inset fields (edits, boxes)
inline constexpr Rgb kFieldEditing = Rgb::Hex(0x061835);   // the edit window's own background
inline constexpr Rgb kControl = Rgb::Hex(0x18212B);
inline constexpr Rgb kControlHover = Rgb::Hex(0x212D39);
inline constexpr Rgb kControlPressed = Rgb::Hex(0x0E151C);
inline constexpr Rgb kControlDisabled = Rgb::Hex(0x12171D);
inline constexpr Rgb kEdge = Rgb::Hex(0x2C3946);
inline constexpr Rgb kEdgeHover = Rgb::Hex(0x3F8A90);
inline constexpr Rgb kEdgeDisabled = Rgb::Hex(0x222A32);
inline constexpr Rgb kAccent = Rgb::Hex(0x3CC8CF);
inline constexpr Rgb kAccentBright = Rgb::Hex(0x6FE3E8);
inline constexpr Rgb kAccentDeep = Rgb::Hex(0x1D6A70);
inline constexpr Rgb kOnAccent = Rgb::Hex(0x04181B);       // glyphs drawn on accent fills
inline constexpr Rgb kGlyph = Rgb::Hex(0xC3CDD6);
inline constexpr Rgb kGlyphBright = Rgb::Hex(0xF4F7FA);
inline constexpr Rgb kGlyphDim = Rgb::Hex(0x7B8894);
inline constexpr Rgb kGlyphDisabled = Rgb::Hex(0x454E57);
inline constexpr Rgb kDanger = Rgb::Hex(0xE5484D);
inline constexpr Rgb kCharge = Rgb::Hex(0xF5C542);
inline constexpr Rgb kBatteryFill = Rgb::Hex(0x3DD68C);
inline constexpr Rgb kWaitBackground = Rgb::Hex(0x333333); // the wait dialog's fill, 3355443
}  // namespace theme

}  // namespace tastrel::skingen
