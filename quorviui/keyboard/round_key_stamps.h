#pragma once
// Filled rounded key shapes drawn by stamping a coverage mask made once per key size. A colour
// stream repaints every key of the view each frame; stamping the mask gives the same pixels as
// filling the curved outline, for a fraction of the work.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class RoundKeyStamps {
public:
    explicit RoundKeyStamps(double radius) : m_radius(radius) {}

    // Paints `colour` (its alpha included) over `rect` of `target`, in target pixels, in the shape
    // of a rectangle with corners of the radius; whatever lies outside the target is left out.
    void Fill(Surface& target, const CRect& rect, Argb colour);

private:
    // Coverage 0-255 of each pixel of a key of that size, row by row.
    const std::vector<std::uint8_t>& Mask(CSize size);

    double m_radius;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> m_masks;
};

}  // namespace quorvi
