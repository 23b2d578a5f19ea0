/*
 * Turns a straight-alpha ARGB icon into a drawable image that is side pixels square. Its pixels
 * are first premultiplied into a surface. An icon that is already that size is returned from that
 * surface directly; any other is drawn scaled and centred into a fresh square surface.
 */
#include "app/pages/window_icon_picture.h"

#include <algorithm>
#include <cstdint>

#include "quorviui/render/draw_context.h"

namespace tastrel {
namespace {

std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    // Rounds to the nearest value: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    const auto channel = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
    return (alpha << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

}  // namespace

std::unique_ptr<quorvi::Image> WindowIconPicture(const WindowIcon& icon, int side) {
    if (icon.IsEmpty() || side <= 0 || icon.width <= 0 || icon.height <= 0 ||
        icon.argb.size() < std::size_t(icon.width) * std::size_t(icon.height)) {
        return nullptr;
    }
    quorvi::Surface original(quorvi::CSize(icon.width, icon.height));
    // Stride is counted in bytes and may exceed the width, so rows are addressed by the stride
    // divided by the pixel size.
    const int row_pixels = original.Stride() / int(sizeof(std::uint32_t));
    std::uint32_t* pixels = original.Pixels();
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) pixels[y * row_pixels + x] = Premultiplied(icon.argb[std::size_t(y * icon.width + x)]);
    }
    original.MarkDirty();
    if (icon.width == side && icon.height == side) return quorvi::Image::FromSurface(std::move(original));

    const std::unique_ptr<quorvi::Image> full = quorvi::Image::FromSurface(std::move(original));
    // The longer edge fills the square; the shorter one is centred in it.
    const double scale = double(side) / std::max(icon.width, icon.height);
    // Example: a 48 x 32 icon at side 16 gives scale 1/3 and a 16 x 11 target placed at (0, 2).
    // The max with 1 keeps a very thin icon from shrinking to zero.
    const int width = std::max(1, int(icon.width * scale + 0.5));
    const int height = std::max(1, int(icon.height * scale + 0.5));
    quorvi::Surface scaled{quorvi::CSize(side, side)};
    {
        quorvi::DrawContext dc(scaled);
        const quorvi::CPoint at((side - width) / 2, (side - height) / 2);
        dc.DrawImage(*full, 0, quorvi::CRect(at, quorvi::CSize(width, height)), quorvi::CRect(0, 0, icon.width, icon.height));
    }
    return quorvi::Image::FromSurface(std::move(scaled));
}

}  // namespace tastrel
