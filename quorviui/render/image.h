#pragma once
// A decoded picture (PNG, GIF with all its frames, ICO, or anything else gdk-pixbuf reads). Frames
// are the picture's time dimension (an animated GIF); skin state frames are cut from frame 0 by
// x position instead.

#include <memory>
#include <string>
#include <vector>

#include "quorviui/render/surface.h"

namespace quorvi {

class Image {
public:
    static std::unique_ptr<Image> FromFile(const std::string& path);
    static std::unique_ptr<Image> FromMemory(const void* data, std::size_t size);
    static std::unique_ptr<Image> FromSurface(Surface surface);

    int Width() const { return frames_.empty() ? 0 : frames_[0].Width(); }
    int Height() const { return frames_.empty() ? 0 : frames_[0].Height(); }
    CSize Size() const { return CSize(Width(), Height()); }
    int FrameCount() const { return int(frames_.size()); }
    // Display time of a frame in milliseconds (0 for a still picture).
    int FrameDelayMs(int frame) const;
    // Frame `frame`, clamped to the frames there are.
    const Surface& Frame(int frame = 0) const;

private:
    Image() = default;
    std::vector<Surface> frames_;
    std::vector<int> delays_;
};

}  // namespace quorvi
