#pragma once
// A position given relative to a span: from one edge, from the middle, or as a percentage.

namespace quorvi {

struct Q_POSITION_ITEM {
    int mode = 0;               // 0 from an edge, 1 from the middle, 2 percentage
    bool from_far_edge = false;
    float value = 0;
};

// mode 0: high - value from the far edge, else low + value; mode 1: the middle moved by value
// (negated from the far edge); mode 2: low + (high - low) * value / 100, capped at high; else 0.
float PositionItem2Value(const Q_POSITION_ITEM& item, float low, float high);

}  // namespace quorvi
