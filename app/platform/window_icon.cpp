/*
 * Walks the icon property's cardinals picture by picture, each framed by a width, a height and
 * width * height pixels. It keeps the best usable picture according to IsBetter and copies that
 * picture's pixels, narrowed to 32 bits, into a WindowIcon.
 */
#include "app/platform/window_icon.h"

#include <optional>

namespace tastrel {
namespace {

struct IconSpan {
    int width = 0;
    int height = 0;
    std::span<const unsigned long> pixels;

    int Side() const { return width < height ? width : height; }
};

// Judges each picture by its shorter side. With wanted_size 32 and sides 16, 48 and 64, 48 wins:
// being big enough beats 16, and being smaller beats 64.
bool IsBetter(const IconSpan& candidate, const IconSpan& best, int wanted_size) {
    const bool candidate_big_enough = candidate.Side() >= wanted_size;
    const bool best_big_enough = best.Side() >= wanted_size;
    if (candidate_big_enough != best_big_enough) return candidate_big_enough;
    // Among pictures big enough the smallest scales down best; among the others the largest.
    return candidate_big_enough ? candidate.Side() < best.Side() : candidate.Side() > best.Side();
}

}  // namespace

WindowIcon ChooseWindowIcon(std::span<const unsigned long> cardinals, int wanted_size) {
    std::optional<IconSpan> best;
    while (cardinals.size() >= 2) {
        // Both are 32-bit values, so their product fits 64 bits.
        const std::uint64_t width = cardinals[0] & 0xFFFFFFFFu;
        const std::uint64_t height = cardinals[1] & 0xFFFFFFFFu;
        const std::uint64_t count = width * height;
        cardinals = cardinals.subspan(2);
        if (count > cardinals.size()) break;
        const auto pixels = cardinals.first(static_cast<std::size_t>(count));
        cardinals = cardinals.subspan(pixels.size());
        // The pixels were already stepped over, so a picture passed over here still leaves reading
        // at the next width.
        if (count == 0 || width > kMaxWindowIconSize || height > kMaxWindowIconSize) continue;
        const IconSpan icon{static_cast<int>(width), static_cast<int>(height), pixels};
        // Equal sides are no improvement, so the earliest picture of a given size stays.
        if (!best || IsBetter(icon, *best, wanted_size)) best = icon;
    }
    WindowIcon chosen;
    if (!best) return chosen;
    chosen.width = best->width;
    chosen.height = best->height;
    chosen.argb.reserve(best->pixels.size());
    for (const unsigned long pixel : best->pixels) chosen.argb.push_back(static_cast<std::uint32_t>(pixel));
    return chosen;
}

}  // namespace tastrel
