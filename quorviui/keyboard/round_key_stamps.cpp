/*
 * Fills key rectangles with a colour shaped as a rounded rectangle, through an alpha mask cached
 * once per key size. Mask draws the rounded shape in opaque white on a fresh surface and keeps
 * each pixel's alpha byte row by row. Fill clips the key to the target and scales the colour's
 * alpha by the mask coverage per pixel. It writes covered pixels outright and blends edge pixels
 * over the target's premultiplied content, then marks the target dirty.
 */
#include "quorviui/keyboard/round_key_stamps.h"

#include "quorviui/render/draw_context.h"

namespace quorvi {
namespace {

// x * y / 255, rounded, for bytes.
std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y) {
    // Rounded x*y/255 without a division. For 255*255, t is 65153, and (65153 + 254) >> 8 gives
    // 255. For 128*255, t is 32768, and (32768 + 128) >> 8 gives 128.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

const std::vector<std::uint8_t>& RoundKeyStamps::Mask(CSize size) {
    // Later calls with the same size return the stored mask. A new, empty entry is filled below,
    // so the shape is drawn only once per size.
    auto [it, added] = m_masks.try_emplace({size.cx, size.cy});
    if (!added) return it->second;
    Surface shape(size);
    {
        DrawContext dc(shape);
        dc.FillRoundRect(0, 0, size.cx, size.cy, m_radius, Argb(0xFFFFFFFF));
    }
    std::vector<std::uint8_t>& mask = it->second;
    mask.reserve(std::size_t(size.cx) * std::size_t(size.cy));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) mask.push_back(std::uint8_t(shape.RawPixel(x, y) >> 24));
    return mask;
}

void RoundKeyStamps::Fill(Surface& target, const CRect& rect, Argb colour) {
    const CRect visible = rect.Intersect(CRect(CPoint(), target.Size()));
    if (colour.A() == 0 || visible.IsRectEmpty()) return;
    const std::vector<std::uint8_t>& mask = Mask(rect.Size());
    std::uint32_t* pixels = target.Pixels();
    const int stride = target.Stride() / int(sizeof(std::uint32_t));
    // Used where the scaled alpha is 255, so a fully covered pixel takes the colour at full
    // opacity with no blend.
    const std::uint32_t opaque = 0xFF000000 | (colour.value & 0x00FFFFFF);
    for (int y = visible.top; y < visible.bottom; ++y) {
        // The mask has the size of the whole key, so a key clipped on the left or top starts
        // reading inside its mask row.
        const std::uint8_t* coverage = &mask[std::size_t(y - rect.top) * rect.Width() + (visible.left - rect.left)];
        std::uint32_t* row = pixels + std::size_t(y) * stride + visible.left;
        for (int i = 0; i < visible.Width(); ++i) {
            const std::uint32_t alpha = MulDiv255(colour.A(), coverage[i]);
            if (alpha == 0) continue;
            if (alpha == 255) {
                row[i] = opaque;
                continue;
            }
            // Source over destination, both premultiplied.
            const std::uint32_t keep = 255 - alpha, d = row[i];
            auto channel = [&](int shift, std::uint32_t source) {
                return (MulDiv255(source, alpha) + MulDiv255((d >> shift) & 0xFF, keep)) << shift;
            };
            row[i] = channel(24, 255) | channel(16, colour.R()) | channel(8, colour.G()) | channel(0, colour.B());
        }
    }
    target.MarkDirty();
}

}  // namespace quorvi
