/*
 * Covers the whole X screen with one borderless window and paints it in the 18 × 6 blocks that
 * screen sync divides the picture into. The constructor opens the default display, maps the window
 * and blocks until the server reports it mapped, so painting can follow at once. Ready tells
 * whether a display opened, and a test should check it before painting. Paint fills every block
 * from a caller's colour function and then syncs, so the pixels are on the server when it returns.
 */
#pragma once
// Paints the test desktop's X screen for tests of screen sync.

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>

#include "app/lighting/screen_light.h"

namespace tastrel::testing {

// A borderless window over the whole screen that a test paints in blocks of the 18 × 6 cell grid.
class ScreenPainter {
public:
    ScreenPainter() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        const int screen = DefaultScreen(display_);
        width_ = DisplayWidth(display_, screen);
        height_ = DisplayHeight(display_, screen);
        XSetWindowAttributes attributes{};
        // Keeps the window manager from decorating or moving the window, so it lies exactly over
        // the screen.
        attributes.override_redirect = True;
        attributes.event_mask = StructureNotifyMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width_),
                                static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display_, window_);
        // Drawing into a window before it is mapped is lost, so the constructor waits for
        // MapNotify, which StructureNotifyMask selects.
        XEvent event;
        do XNextEvent(display_, &event);
        while (event.type != MapNotify);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
    }
    ~ScreenPainter() {
        if (!display_) return;
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    bool Ready() const { return display_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills each block of the screen split evenly into 18 × 6 with colour(column, row), as 0xRRGGBB.
    void Paint(const std::function<std::uint32_t(int, int)>& colour) {
        for (int column = 0; column < ScreenLight::kCellColumns; ++column) {
            // Both edges use the same integer division, so blocks tile the screen without gaps or
            // overlap: on a 1920-pixel screen column 1 spans 106 to 213.
            const int left = column * width_ / ScreenLight::kCellColumns;
            const int right = (column + 1) * width_ / ScreenLight::kCellColumns;
            for (int row = 0; row < ScreenLight::kCellRows; ++row) {
                const int top = row * height_ / ScreenLight::kCellRows;
                const int bottom = (row + 1) * height_ / ScreenLight::kCellRows;
                XSetForeground(display_, gc_, colour(column, row));
                XFillRectangle(display_, window_, gc_, left, top, static_cast<unsigned>(right - left),
                               static_cast<unsigned>(bottom - top));
            }
        }
        // Waits until the server has processed every fill, so a capture taken next sees the
        // painted screen.
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tastrel::testing
