#pragma once
// An off-screen ARGB32 image (premultiplied alpha, native byte order): the window's composition
// buffer, a control's cache bitmap, a decoded skin frame. Move-only; an empty Surface is valid to
// hold and draws nothing.

#include <cstdint>
#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace quorvi {

class Surface {
public:
    Surface() = default;
    explicit Surface(CSize size);  // cleared to transparent
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Takes over a surface reference (render internals only).
    static Surface Adopt(cairo_surface_t* surface);

    bool IsValid() const { return surface_ != nullptr; }
    // Makes the surface stand for the area starting at `origin`: drawing onto it and reading from it
    // through a DrawContext use those coordinates, so a container can render part of a larger
    // (scrolled) content into a surface of the visible size. Raw pixel access stays 0-based.
    void SetOrigin(CPoint origin);
    CPoint Origin() const;
    CSize Size() const { return size_; }
    int Width() const { return size_.cx; }
    int Height() const { return size_.cy; }
    int Stride() const;
    // Direct pixel access. Call MarkDirty after writing pixels that Cairo will read again.
    std::uint32_t* Pixels();
    const std::uint32_t* Pixels() const;
    void MarkDirty();
    // The stored (premultiplied) pixel, and the same made straight again.
    std::uint32_t RawPixel(int x, int y) const;
    Argb GetPixel(int x, int y) const;
    void Clear();
    Surface Copy() const;
    bool WritePng(const std::string& path) const;
    static Surface ReadPng(const std::string& path);

    cairo_surface_t* Native() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
    CSize size_;
};

}  // namespace quorvi
