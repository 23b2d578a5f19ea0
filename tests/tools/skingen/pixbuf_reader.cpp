/*
 * Decodes bytes with a gdk-pixbuf loader and copies the result into Picture as 0xRRGGBBAA, rows
 * top to bottom. Load writes and closes the loader, or frees it and reports the message.
 * ReadPicture takes the loader's single pixbuf. ReadAnimationFrames steps the animation iterator
 * with a simulated clock. Each path releases the loader it got.
 */
#include "tests/tools/skingen/pixbuf_reader.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <fstream>
#include <iterator>

namespace tastrel::skingen::test {
namespace {

Picture FromPixbuf(GdkPixbuf* pixbuf) {
    Picture picture;
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    // Rows may be padded, so addressing uses the rowstride, not width × channels. Three-channel
    // images get alpha 255.
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            const std::uint32_t a = channels == 4 ? p[3] : 255;
            picture.rgba.push_back((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | a);
        }
    }
    return picture;
}

// Feeds the bytes to a loader; the loader is returned closed (null and `error` set on failure).
GdkPixbufLoader* Load(const std::vector<std::uint8_t>& bytes, std::string* error) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* failure = nullptr;
    // Closing finishes the decode. If the write fails, short-circuiting skips this close, and the
    // failure path closes instead, ignoring any error.
    const bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &failure) &&
                    gdk_pixbuf_loader_close(loader, &failure);
    if (ok) return loader;
    // The message is copied into the std::string before g_clear_error frees the GError.
    if (error) *error = failure ? failure->message : "unknown failure";
    g_clear_error(&failure);
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    return nullptr;
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture ReadPicture(const std::vector<std::uint8_t>& bytes, std::string* error) {
    GdkPixbufLoader* loader = Load(bytes, error);
    // On failure, the default Picture has width 0 and no pixels, which the tests' size checks
    // catch.
    if (!loader) return {};
    Picture picture;
    // A loader without a pixbuf also yields an empty picture, and the loader is still released.
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) picture = FromPixbuf(pixbuf);
    g_object_unref(loader);
    return picture;
}

Picture ReadPicture(const std::filesystem::path& file, std::string* error) {
    return ReadPicture(ReadBytes(file), error);
}

std::vector<AnimationFrame> ReadAnimationFrames(const std::vector<std::uint8_t>& bytes, int count) {
    std::vector<AnimationFrame> frames;
    GdkPixbufLoader* loader = Load(bytes, nullptr);
    if (!loader) return frames;
    GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal time = {1000, 0};
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
    for (int i = 0; i < count; ++i) {
        const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
        frames.push_back({FromPixbuf(gdk_pixbuf_animation_iter_get_pixbuf(iter)), delay});
        if (delay < 0) break;  // a still picture
        // Delays are milliseconds and GTimeVal counts microseconds, so a 100 ms frame advances the
        // clock by 100000.
        g_time_val_add(&time, delay * 1000L);
        gdk_pixbuf_animation_iter_advance(iter, &time);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(iter);
    g_object_unref(loader);
    return frames;
}

std::vector<AnimationFrame> ReadAnimationFrames(const std::filesystem::path& file, int count) {
    return ReadAnimationFrames(ReadBytes(file), count);
}

}  // namespace tastrel::skingen::test
