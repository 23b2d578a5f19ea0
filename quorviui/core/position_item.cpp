/*
 * Converts a relative position into a coordinate between low and high, for each of the three modes
 * of Q_POSITION_ITEM.
 */
#include "quorviui/core/position_item.h"

#include <algorithm>

namespace quorvi {

float PositionItem2Value(const Q_POSITION_ITEM& item, float low, float high) {
    switch (item.mode) {
        case 0:
            return item.from_far_edge ? high - item.value : low + item.value;
        case 1: {
            const float middle = low + (high - low) / 2;
            return item.from_far_edge ? middle - item.value : middle + item.value;
        }
        case 2:
            // With low 10, high 110 and value 150 the result is capped at 110, but value -10 gives
            // 0, which falls below low.
            return std::min(high, low + (high - low) * item.value / 100);
        default:
            return 0;
    }
}

}  // namespace quorvi
