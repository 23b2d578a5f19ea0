/*
 * Decodes picture bytes with gdk-pixbuf into premultiplied Cairo surfaces held as an Image's
 * frames. FromFile reads the whole file and hands the bytes to FromMemory, which counts GIF frames
 * first. A GIF with more than one frame is stepped through gdk-pixbuf's animation iterator to
 * collect every frame and its delay, while anything else is decoded as one still picture with its
 * embedded orientation applied. SurfaceFromPixbuf does the per-pixel conversion on both paths.
 * Each factory returns null unless frame 0 is a valid surface, so Frame and FrameDelayMs always
 * have an entry to clamp to.
 */
#include "quorviui/render/image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quorvi {
namespace {

// Lets unique_ptr release GObject references; a null pointer is skipped, so a failed constructor's
// result can be held without a special case.
struct GObjectDeleter {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// gdk-pixbuf gives straight RGBA bytes; Cairo wants premultiplied native-endian ARGB words.
Surface SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int src_stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    Surface surface(CSize(w, h));
    // Only 8-bit samples with at least three channels are converted; any other layout returns the
    // allocated surface with no pixels copied into it.
    if (!surface.IsValid() || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) return surface;
    auto* dst_base = reinterpret_cast<std::uint8_t*>(surface.Pixels());
    const int dst_stride = surface.Stride();
    for (int y = 0; y < h; ++y) {
        const guchar* s = src + std::size_t(y) * src_stride;
        auto* d = reinterpret_cast<std::uint32_t*>(dst_base + std::size_t(y) * dst_stride);
        for (int x = 0; x < w; ++x, s += channels) {
            const std::uint32_t a = alpha ? s[3] : 255;
            // Premultiplies with rounding: a = 128 and c = 200 give (25600 + 127) / 255 = 100.
            // Without an alpha channel a is 255 and each channel stays unchanged.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            d[x] = (a << 24) | (pre(s[0]) << 16) | (pre(s[1]) << 8) | pre(s[2]);
        }
    }
    surface.MarkDirty();
    return surface;
}

// The number of frames a GIF stream holds, counted from its image descriptors; 0 when the bytes are
// not a GIF. gdk-pixbuf's animation iterator does not tell when it wraps around.
int CountGifFrames(const std::vector<unsigned char>& bytes) {
    const std::size_t n = bytes.size();
    // The logical screen descriptor ends at byte 13; bit 7 of byte 10 flags a global colour table
    // of 3 * 2^(n + 1) bytes, n being the low three bits, so n = 7 skips 768 bytes.
    if (n < 13 || std::memcmp(bytes.data(), "GIF", 3) != 0) return 0;
    std::size_t pos = 13;
    if (bytes[10] & 0x80) pos += 3u * (1u << ((bytes[10] & 0x07) + 1));
    // Data sub-blocks are length-prefixed; the walk hops over each one until the zero-length
    // terminator, then steps past it.
    auto skip_sub_blocks = [&]() {
        while (pos < n && bytes[pos] != 0) pos += bytes[pos] + 1u;
        ++pos;
    };
    int frames = 0;
    while (pos < n) {
        const unsigned char block = bytes[pos++];
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension
            // Skips the extension label byte that precedes its sub-blocks.
            ++pos;
            skip_sub_blocks();
        } else if (block == 0x2C) {  // image descriptor
            // Nine descriptor bytes follow the separator: position, size and, last, the flags byte
            // with the local colour table bit.
            if (pos + 9 > n) break;
            const unsigned char flags = bytes[pos + 8];
            pos += 9;
            if (flags & 0x80) pos += 3u * (1u << ((flags & 0x07) + 1));
            ++pos;  // LZW minimum code size
            skip_sub_blocks();
            ++frames;
        } else {
            // Any other byte ends the walk with the frames counted so far.
            break;
        }
    }
    return frames;
}

}  // namespace

std::unique_ptr<Image> Image::FromMemory(const void* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The memory stream reads from this buffer, which is declared before the stream so it outlives
    // it.
    std::vector<unsigned char> buffer(bytes, bytes + size);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(buffer.data(), gssize(buffer.size()), nullptr));
    std::unique_ptr<Image> image(new Image);
    const int gif_frames = CountGifFrames(buffer);
    // A single frame or a non-GIF takes the still-picture path, which also applies the embedded
    // orientation.
    if (gif_frames > 1) {
        GObjectPtr<GdkPixbufAnimation> animation(gdk_pixbuf_animation_new_from_stream(stream.get(), nullptr, nullptr));
        if (!animation) return nullptr;
        // GTimeVal and the iterator's time calls are deprecated, hence the warning guards; the
        // animation clock starts at zero.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GTimeVal time{0, 0};
        GObjectPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation.get(), &time));
        // The iterator does not report wrapping, so the loop runs exactly as many times as
        // CountGifFrames found image descriptors.
        for (int i = 0; i < gif_frames; ++i) {
            image->frames_.push_back(SurfaceFromPixbuf(gdk_pixbuf_animation_iter_get_pixbuf(iter.get())));
            // A negative delay, which the iterator gives for a frame shown indefinitely, is stored
            // as 0.
            const int delay = std::max(0, gdk_pixbuf_animation_iter_get_delay_time(iter.get()));
            image->delays_.push_back(delay);
            // Advances the clock by the frame's delay, at least 1 ms so that a zero delay still
            // moves on: delays of 100 and 0 bring the clock to 100 ms and then 101 ms.
            g_time_val_add(&time, glong(std::max(delay, 1)) * 1000);
            gdk_pixbuf_animation_iter_advance(iter.get(), &time);
        }
        G_GNUC_END_IGNORE_DEPRECATIONS
    } else {
        GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
        if (!pixbuf) return nullptr;
        // The orientation call yields the turned pixbuf; when it yields null the decoded pixbuf is
        // used as is.
        GObjectPtr<GdkPixbuf> oriented(gdk_pixbuf_apply_embedded_orientation(pixbuf.get()));
        image->frames_.push_back(SurfaceFromPixbuf(oriented ? oriented.get() : pixbuf.get()));
        image->delays_.push_back(0);
    }
    // Width, Height and Frame all read frame 0, so an image without a valid first frame is not
    // returned.
    if (image->frames_.empty() || !image->frames_[0].IsValid()) return nullptr;
    return image;
}

std::unique_ptr<Image> Image::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Reads the whole file; an empty file reaches FromMemory with size 0 and yields null.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<Image> Image::FromSurface(Surface surface) {
    // An invalid surface gives null, keeping the rule that every Image has a valid first frame.
    if (!surface.IsValid()) return nullptr;
    std::unique_ptr<Image> image(new Image);
    image->frames_.push_back(std::move(surface));
    image->delays_.push_back(0);
    return image;
}

int Image::FrameDelayMs(int frame) const {
    if (delays_.empty()) return 0;
    // Out-of-range frames clamp: with three delays, frame 7 returns the third and frame -1 the
    // first.
    return delays_[std::size_t(std::clamp(frame, 0, int(delays_.size()) - 1))];
}

const Surface& Image::Frame(int frame) const {
    // Every factory stores at least one frame, so the clamp always lands on an existing one.
    return frames_[std::size_t(std::clamp(frame, 0, int(frames_.size()) - 1))];
}

}  // namespace quorvi
