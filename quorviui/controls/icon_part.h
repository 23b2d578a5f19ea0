#pragma once
// The small button at the right end of a text field: an image cut into state frames (normal,
// hover, pressed) that the field draws and hit-tests.

#include "quorviui/base/geometry.h"
#include "quorviui/os/messages.h"

namespace quorvi {

class DrawContext;
class PaintManager;
struct ImgResInfo;

class IconPart {
public:
    static constexpr int kNormal = 0;
    static constexpr int kHover = 1;
    static constexpr int kPressed = 2;

    // Loads the image from the skin folder through the window's image cache; 0 when it fails.
    BOOL Load(PaintManager* manager, const char* path, int count);
    bool HasImage() const { return image_ != nullptr; }
    // Where the part sits in a field at `field`: `inset` pixels from its right edge, centred.
    CRect Rect(const CRect& field, int inset) const;
    int State() const { return state_; }
    // Returns whether the state changed.
    bool SetState(int state);
    // Hover follows the pointer unless the part is held down; returns whether the state changed.
    bool Track(bool over);
    void Draw(DrawContext& dc, const CRect& rect) const;

private:
    const ImgResInfo* image_ = nullptr;
    int state_ = kNormal;
};

}  // namespace quorvi
