/*
 * Stands in for the screen during tests. Each successful Grab fills the whole picture, row by row
 * with a stride of picture.width, from the painter's answer for each pixel. A failing grab still
 * counts in Grabs but leaves the picture untouched.
 */
#pragma once
// A screen a test paints: a function of the pixel position in the 480 × 270 capture picture.

#include "app/lighting/screen_grabber.h"

#include <functional>

namespace tastrel::testing {

class FakeScreen final : public ScreenGrabber {
public:
    using Painter = std::function<std::uint32_t(int x, int y)>;

    explicit FakeScreen(Painter painter) : painter_(std::move(painter)) {}
    // Paints every pixel with the same 0x00RRGGBB value.
    static FakeScreen Solid(std::uint32_t xrgb) {
        return FakeScreen([xrgb](int, int) { return xrgb; });
    }

    bool Grab(PixelImage& picture) override {
        ++grabs_;
        if (fail_) return false;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = painter_(x, y);
        }
        return true;
    }

    void SetFailing(bool fail) { fail_ = fail; }
    int Grabs() const { return grabs_; }

private:
    Painter painter_;
    bool fail_ = false;
    int grabs_ = 0;
};

}  // namespace tastrel::testing
