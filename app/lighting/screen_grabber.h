#pragma once
// Reads the screen for screen-sync lighting. The X11 backend is the real one; tests hand in their own.

#include "app/lighting/pixel_image.h"

namespace tastrel {

class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    // Shrinks the whole screen into `picture`, keeping its size. False when the screen could not be
    // read; `picture` may then hold anything.
    virtual bool Grab(PixelImage& picture) = 0;
};

}  // namespace tastrel
