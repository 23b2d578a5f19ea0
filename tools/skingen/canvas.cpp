/*
 * Canvas owns a Cairo ARGB32 image surface and its context, made together in the constructor.
 * Callers draw through Cr(), then read the result as straight-alpha pixels or PNG bytes; both
 * readers check Ok() and return empty on failure. WriteFileAtomically takes such bytes to disk
 * through a sibling temporary file and a rename.
 */
#include "tools/skingen/canvas.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tastrel::skingen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {}

bool Canvas::Ok() const {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
}

std::vector<std::uint32_t> Canvas::StraightArgb() const {
    std::vector<std::uint32_t> pixels;
    if (!Ok()) return pixels;
    // Flushing puts Cairo's pending drawing into the buffer before it is read; rows are stepped by
    // the stride, which can exceed width times four.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    pixels.reserve(std::size_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            // Cairo keeps colour multiplied by alpha; undo it, rounding to nearest.
            const std::uint32_t p = row[x], a = p >> 24;
            // E.g. alpha 128 with stored red 64 gives (64·255+64)/128 = 128; min caps a channel
            // that exceeds alpha, and fully transparent pixels become 0.
            auto straight = [a](std::uint32_t v) { return a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            pixels.push_back((a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) |
                             straight(p & 0xFF));
        }
    }
    return pixels;
}

std::vector<std::uint8_t> Canvas::EncodePng() const {
    std::vector<std::uint8_t> bytes;
    if (!Ok()) return bytes;
    cairo_surface_flush(surface_.get());
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_.get(), append, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Empty bytes count as failure, so an encoder that returned nothing never replaces an existing
    // file.
    if (bytes.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return false;
    std::filesystem::path temp = path;
    // E.g. skin/logo.png is first written as skin/logo.png.partial.
    temp += ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace tastrel::skingen
