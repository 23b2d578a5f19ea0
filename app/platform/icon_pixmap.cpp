/*
 * Decodes a picture with gdk-pixbuf and accepts only 8-bit RGB or RGBA. It scales the picture to
 * each panel size up to its larger side and turns every copy into rows of A, R, G, B bytes. A
 * picture smaller than every size gives one entry at its own size.
 */
#include "app/platform/icon_pixmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "app/platform/glib_handles.h"

namespace tastrel {
namespace {

// Panels draw tray icons between 16 and 48 pixels; 64 serves doubled scales.
constexpr int kPanelSizes[] = {16, 22, 24, 32, 48, 64};

// Rows are found through the rowstride, which may exceed width times channels, and pixels are
// stepped by the channel count; a picture without alpha gets 0xFF, fully opaque.
IconPixmap ToNetworkArgb(GdkPixbuf* picture) {
    IconPixmap pixmap;
    pixmap.width = gdk_pixbuf_get_width(picture);
    pixmap.height = gdk_pixbuf_get_height(picture);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const bool has_alpha = gdk_pixbuf_get_has_alpha(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    const guint8* pixels = gdk_pixbuf_read_pixels(picture);
    pixmap.argb.reserve(static_cast<std::size_t>(pixmap.width) * pixmap.height * 4);
    for (int y = 0; y < pixmap.height; ++y) {
        const guint8* pixel = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pixmap.width; ++x, pixel += channels) {
            pixmap.argb.push_back(has_alpha ? pixel[3] : 0xFF);
            pixmap.argb.push_back(pixel[0]);
            pixmap.argb.push_back(pixel[1]);
            pixmap.argb.push_back(pixel[2]);
        }
    }
    return pixmap;
}

}  // namespace

std::vector<IconPixmap> LoadIconPixmaps(const std::string& path) {
    GErrorPtr error;
    GObjectPtr<GdkPixbuf> picture(gdk_pixbuf_new_from_file(path.c_str(), ErrorOut(error)));
    if (!picture) return {};
    // Only 8-bit RGB(A) is read below; gdk-pixbuf produces nothing else today, but say so.
    if (gdk_pixbuf_get_colorspace(picture.get()) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(picture.get()) != 8 || gdk_pixbuf_get_n_channels(picture.get()) < 3) {
        return {};
    }

    const int width = gdk_pixbuf_get_width(picture.get());
    const int height = gdk_pixbuf_get_height(picture.get());
    const int own_size = std::max(width, height);
    std::vector<IconPixmap> pixmaps;
    for (int size : kPanelSizes) {
        // The sizes ascend, so the first one past the picture's larger side ends the loop; no
        // picture is scaled up.
        if (size > own_size) break;
        // Icons are square in practice; a wide picture keeps its shape inside the square size.
        const int scaled_width = std::max(1, width * size / own_size);
        const int scaled_height = std::max(1, height * size / own_size);
        GObjectPtr<GdkPixbuf> scaled(
            gdk_pixbuf_scale_simple(picture.get(), scaled_width, scaled_height, GDK_INTERP_HYPER));
        if (scaled) pixmaps.push_back(ToNetworkArgb(scaled.get()));
    }
    // Reached when the picture is under 16 pixels on its larger side or every scale failed.
    if (pixmaps.empty()) pixmaps.push_back(ToNetworkArgb(picture.get()));
    return pixmaps;
}

}  // namespace tastrel
