/*
 * Wraps a Cairo ARGB32 image surface with single ownership. The sized constructor, Adopt and
 * ReadPng are how a surface is obtained, and each discards failed or non-ARGB32 Cairo surfaces, so
 * the held pointer is either a working ARGB32 image or null. Pixels flushes Cairo before exposing
 * memory; anyone who writes pixels calls MarkDirty afterwards so Cairo reads them again, as Clear
 * and Copy do. GetPixel turns the stored premultiplied value back into straight colour.
 */
#include "quorviui/render/surface.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace quorvi {

Surface::Surface(CSize size) {
    // A non-positive size leaves the Surface empty. A Cairo failure is destroyed and also leaves
    // it empty, so IsValid tells callers whether pixel memory exists.
    if (size.cx <= 0 || size.cy <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    surface_ = s;
    size_ = size;
}

Surface::~Surface() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left null with a zero size, so its destructor frees nothing.
Surface::Surface(Surface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), size_(std::exchange(other.size_, CSize())) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        // The held surface is released before the other one is taken. The self-check stops a
        // self-move from destroying the surface it would then keep.
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        size_ = std::exchange(other.size_, CSize());
    }
    return *this;
}

// Takes ownership in every case: a failed or non-ARGB32 surface is destroyed here and an empty
// Surface is returned.
Surface Surface::Adopt(cairo_surface_t* surface) {
    Surface result;
    if (!surface) return result;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return result;
    }
    result.surface_ = surface;
    result.size_ = CSize(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    return result;
}

void Surface::SetOrigin(CPoint origin) {
    // Cairo's device offset is the negated origin. Origin (100, 40) sets offset (-100, -40), so
    // drawing at (100, 40) lands on pixel (0, 0).
    if (surface_) cairo_surface_set_device_offset(surface_, -origin.x, -origin.y);
}

CPoint Surface::Origin() const {
    if (!surface_) return CPoint();
    double x = 0, y = 0;
    cairo_surface_get_device_offset(surface_, &x, &y);
    // Negated back; a fractional offset is truncated toward zero.
    return CPoint(int(-x), int(-y));
}

int Surface::Stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

std::uint32_t* Surface::Pixels() {
    if (!surface_) return nullptr;
    // Flushing makes Cairo finish pending drawing, so the memory returned matches what was drawn.
    cairo_surface_flush(surface_);
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

const std::uint32_t* Surface::Pixels() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

void Surface::MarkDirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

std::uint32_t Surface::RawPixel(int x, int y) const {
    // Reads outside the surface, or on an empty one, return 0 (transparent black).
    if (!surface_ || x < 0 || y < 0 || x >= size_.cx || y >= size_.cy) return 0;
    // Rows are Stride bytes apart, which can exceed Width * 4, so the row is found in bytes before
    // indexing the pixel.
    const auto* row = reinterpret_cast<const std::uint8_t*>(Pixels()) + std::size_t(y) * Stride();
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Argb Surface::GetPixel(int x, int y) const {
    const std::uint32_t p = RawPixel(x, y);
    const std::uint32_t a = p >> 24;
    if (a == 0) return Argb(0);
    // Un-premultiplies with rounding. With a = 128 and a stored channel of 64: (64 * 255 + 64) /
    // 128 = 128. The min caps the result at 255 when a stored channel exceeds alpha.
    auto straight = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return Argb::FromArgb(std::uint8_t(a), straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF));
}

void Surface::Clear() {
    if (!surface_) return;
    // Zeroes every row, padding included; MarkDirty then tells Cairo the memory changed.
    std::memset(Pixels(), 0, std::size_t(Stride()) * size_.cy);
    MarkDirty();
}

Surface Surface::Copy() const {
    Surface copy(size_);
    if (!copy.IsValid()) return copy;
    // Same size and format give the same stride, so one block copy covers every row.
    std::memcpy(copy.Pixels(), Pixels(), std::size_t(Stride()) * size_.cy);
    copy.MarkDirty();
    return copy;
}

bool Surface::WritePng(const std::string& path) const {
    return surface_ && cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Surface Surface::ReadPng(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return {};
    }
    // An ARGB32 decode is kept as it is, and Adopt takes over its reference.
    if (cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32) return Adopt(png);
    // Opaque PNGs come back as RGB24; the rest of the library works on ARGB32.
    Surface converted(CSize(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)));
    if (converted.IsValid()) {
        cairo_t* cr = cairo_create(converted.Native());
        cairo_set_source_surface(cr, png, 0, 0);
        // SOURCE replaces the target's pixels instead of blending over them, so opaque RGB24
        // pixels arrive with alpha 255.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The decoded surface is released in this branch too. If the conversion surface could not be
    // made, the returned Surface is empty.
    cairo_surface_destroy(png);
    return converted;
}

}  // namespace quorvi
