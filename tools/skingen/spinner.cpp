#include "tools/skingen/spinner.h"

#include <algorithm>
#include <cmath>

namespace tastrel::skingen {
namespace {

constexpr double kRadius = 34;
constexpr double kThickness = 7;
constexpr double kArcSpan = 1.5 * M_PI;
constexpr double kTrackAlpha = 0.12;

std::uint32_t Pack(Rgb c) {
    auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Opacity of the arc at the pixel centre (x, y) when its head points at `head` radians.
double ArcAlpha(double x, double y, double head) {
    const double centre = kSpinnerSize / 2.0;
    const double dx = x - centre, dy = y - centre;
    const double ring = std::clamp(kThickness / 2 + 0.5 - std::fabs(std::hypot(dx, dy) - kRadius), 0.0, 1.0);
    double behind = std::fmod(head - std::atan2(dy, dx), 2 * M_PI);
    if (behind < 0) behind += 2 * M_PI;
    const double tail = behind < kArcSpan ? 1.0 - behind / kArcSpan : 0.0;
    // The head is rounded off by a disc at its tip.
    const double hx = centre + kRadius * std::cos(head), hy = centre + kRadius * std::sin(head);
    const double cap = std::clamp(kThickness / 2 + 0.5 - std::hypot(x - hx, y - hy), 0.0, 1.0);
    return std::max({ring * kTrackAlpha, ring * tail, cap});
}

}  // namespace

GifAnimation MakeSpinner(Rgb background) {
    GifAnimation animation;
    animation.width = animation.height = kSpinnerSize;
    animation.transparent_index = 0;
    // Entry k is the accent at opacity k/255 over the background.
    animation.palette.resize(256);
    for (int k = 0; k < 256; ++k) animation.palette[k] = Pack(background.Mix(theme::kAccent, k / 255.0));
    for (int f = 0; f < kSpinnerFrames; ++f) {
        const double head = -M_PI / 2 + 2 * M_PI * f / kSpinnerFrames;
        GifFrame frame;
        frame.delay_centiseconds = 5;
        frame.pixels.resize(std::size_t(kSpinnerSize) * kSpinnerSize);
        for (int y = 0; y < kSpinnerSize; ++y) {
            for (int x = 0; x < kSpinnerSize; ++x) {
                const double alpha = ArcAlpha(x + 0.5, y + 0.5, head);
                frame.pixels[std::size_t(y) * kSpinnerSize + x] = std::uint8_t(std::lround(alpha * 255));
            }
        }
        animation.frames.push_back(std::move(frame));
    }
    return animation;
}

}  // namespace tastrel::skingen
