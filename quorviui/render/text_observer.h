#pragma once
// Listens to the texts a drawing draws, each with the room it was given: a check that labels fit their
// places in every language sees them through the draw context, without each control telling it how
// it lays out its texts.

#include <string>

#include "quorviui/base/geometry.h"

namespace quorvi {

struct DrawnText {
    std::string text;
    CSize size;       // as laid out, in pixels (rounded up)
    CRect box;        // the box the control drew it into
    CRect room;       // the part of the box that could show: the box within the clip
    bool shortened;   // cut and ended with an ellipsis to fit its width
};

class TextObserver {
public:
    virtual ~TextObserver() = default;
    virtual void OnText(const DrawnText& text) = 0;
};

}  // namespace quorvi
