/*
 * Writes every pixel of the wheel straight into the canvas's image buffer instead of drawing
 * paths, then marks the surface dirty so later Cairo use sees the new contents. A canvas that
 * failed to build is returned untouched.
 */
#include "tools/skingen/colour_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/skingen/theme.h"

namespace tastrel::skingen {

Canvas PaintColourWheel() {
    Canvas canvas(kColourWheelSize, kColourWheelSize);
    if (!canvas.Ok()) return canvas;
    cairo_surface_t* surface = canvas.Surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const double centre = kColourWheelSize / 2.0;
    for (int y = 0; y < kColourWheelSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < kColourWheelSize; ++x) {
            // Distances are taken from pixel centres, so a pixel at distance 69.2 gets alpha 0.3
            // and one within 68.5 is fully opaque.
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double distance = std::hypot(dx, dy);
            // Coverage of the pixel by the disc gives the rim its smooth edge.
            const double alpha = std::clamp(kColourWheelRadius + 0.5 - distance, 0.0, 1.0);
            if (alpha <= 0) {
                row[x] = 0;
                continue;
            }
            // Red to the right, hues turning counter-clockwise as on the usual colour circle.
            const double hue = std::atan2(-dy, dx) * 180.0 / M_PI;
            const Rgb c = FromHsv(hue, std::min(1.0, distance / kColourWheelRadius), 1.0);
            // Cairo's buffer is premultiplied, so each colour channel is scaled by the coverage as
            // well.
            auto channel = [alpha](double v) { return std::uint32_t(std::lround(v * alpha * 255)); };
            row[x] = (std::uint32_t(std::lround(alpha * 255)) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) |
                     channel(c.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    return canvas;
}

}  // namespace tastrel::skingen
