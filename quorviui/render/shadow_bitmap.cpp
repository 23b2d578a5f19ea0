#include "quorviui/render/shadow_bitmap.h"

#include <algorithm>
#include <cmath>

namespace quorvi {

Surface MakeShadow(CSize window_size, const ShadowParams& params) {
    const int w = window_size.cx + 2 * params.size;
    const int h = window_size.cy + 2 * params.size;
    if (w <= 0 || h <= 0) return {};
    Surface bitmap(CSize(w, h));
    if (!bitmap.IsValid()) return bitmap;
    const int band = std::max(0, params.sharpness);
    const double darkness = std::clamp(params.darkness, 0, 255);
    auto* base = reinterpret_cast<std::uint8_t*>(bitmap.Pixels());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * bitmap.Stride());
        for (int x = 0; x < w; ++x) {
            // Distance inward from the silhouette's edge, measured round the corners so the band
            // follows a rounded outline instead of making square corners.
            const double dx = std::min(x + 0.5, w - x - 0.5);
            const double dy = std::min(y + 0.5, h - y - 0.5);
            double inside;
            if (dx < band && dy < band) inside = band - std::hypot(band - dx, band - dy);
            else inside = std::min(dx, dy);
            double alpha = darkness;
            if (band > 0 && inside < band) {
                const double t = std::clamp(inside / band, 0.0, 1.0);
                alpha *= t * t * (3 - 2 * t);  // smooth step: no visible edge at either end
            }
            const auto a = std::uint32_t(std::lround(alpha));
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(params.colour.R()) << 16) | (pre(params.colour.G()) << 8) | pre(params.colour.B());
        }
    }
    bitmap.MarkDirty();
    return bitmap;
}

}  // namespace quorvi
