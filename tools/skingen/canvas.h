#pragma once
// Owning wrappers around the Cairo image surface and drawing context every skin is painted on,
// and the file output of the finished pictures.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tastrel::skingen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB32 picture with its drawing context.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_.get(); }
    cairo_surface_t* Surface() const { return surface_.get(); }
    // False when Cairo could not make the surface (out of memory, absurd size).
    bool Ok() const;

    // The pixels as straight-alpha 0xAARRGGBB, rows top to bottom; empty on failure.
    std::vector<std::uint32_t> StraightArgb() const;

    // Encodes the picture as PNG; empty on failure.
    std::vector<std::uint8_t> EncodePng() const;

private:
    int width_;
    int height_;
    SurfacePtr surface_;
    ContextPtr cr_;
};

// Writes the bytes beside the target and renames them into place, so a program that reads the skin
// folder while the build runs never sees half a file. Creates missing folders. Returns false and
// leaves any previous file untouched when something fails.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tastrel::skingen
