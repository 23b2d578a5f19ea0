// skin_contact_sheet SKIN_DIR OUT.png [ZOOM [NAME_PART]]
// Lays every image of the skin folder out on one sheet, on the window colour, each with its name,
// size and frame count, frame boundaries marked, so the whole look can be reviewed at once. ZOOM
// (1 to 8) enlarges the small images pixel for pixel to check edges and alignment; NAME_PART keeps
// only the images whose name contains it.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/skingen/canvas.h"
#include "tools/skingen/paint.h"
#include "tools/skingen/skin_catalogue.h"
#include "tools/skingen/text.h"

namespace fs = std::filesystem;
using namespace tastrel::skingen;

namespace {

// Sheet width in pixels, and the margins and label band that every tile layout below is measured
// against.
constexpr int kSheetWidth = 1400;
constexpr int kPadding = 14;
constexpr int kLabelHeight = 18;
// No tile is scaled taller than this.
constexpr int kMaxTileHeight = 380;

struct Tile {
    std::string label;
    std::vector<SurfacePtr> pictures;  // one, or every frame of an animation
    // Frames side by side inside one still picture, from the catalogue; 1 for an animation, whose
    // frames are separate pictures.
    int frames = 1;
    int width = 0, height = 0;         // of one picture, unscaled
    double scale = 1;
};

// gdk-pixbuf keeps straight RGBA bytes; Cairo wants premultiplied native-endian ARGB.
SurfacePtr ToSurface(GdkPixbuf* pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    unsigned char* dst = cairo_image_surface_get_data(surface.get());
    const int dst_stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(dst + y * dst_stride);
        for (int x = 0; x < w; ++x) {
            const guchar* p = src + y * stride + x * channels;
            // A three-channel pixbuf has no alpha and counts as opaque.
            const unsigned a = channels == 4 ? p[3] : 255;
            // Rounds to nearest: red 200 at alpha 128 becomes (200·128+127)/255 = 100.
            auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
            out[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    // Tells Cairo its buffer was written directly.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int h = cairo_image_surface_get_height(a), stride = cairo_image_surface_get_stride(a);
    // Pictures of another height or stride never compare equal; otherwise every byte is compared,
    // row padding included.
    if (h != cairo_image_surface_get_height(b) || stride != cairo_image_surface_get_stride(b)) return false;
    return std::equal(cairo_image_surface_get_data(a), cairo_image_surface_get_data(a) + std::size_t(h) * stride,
                      cairo_image_surface_get_data(b));
}

std::vector<SurfacePtr> LoadPictures(const fs::path& file) {
    std::vector<SurfacePtr> pictures;
    GError* error = nullptr;
    if (file.extension() == ".gif") {
        GdkPixbufAnimation* animation = gdk_pixbuf_animation_new_from_file(file.c_str(), &error);
        if (!animation) {
            g_clear_error(&error);
            return pictures;
        }
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GTimeVal time = {0, 0};
        GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
        // Step through one loop: it has ended when the first frame comes round again.
        for (int i = 0; i < 256; ++i) {
            SurfacePtr frame = ToSurface(gdk_pixbuf_animation_iter_get_pixbuf(iter));
            if (!pictures.empty() && SamePixels(frame.get(), pictures.front().get())) break;
            pictures.push_back(std::move(frame));
            const int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
            // A non-positive delay ends the loop after this frame.
            if (delay <= 0) break;
            // Delays are in milliseconds, the clock in microseconds.
            g_time_val_add(&time, delay * 1000L);
            gdk_pixbuf_animation_iter_advance(iter, &time);
        }
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_object_unref(iter);
        g_object_unref(animation);
        return pictures;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (!pixbuf) {
        g_clear_error(&error);
        return pictures;
    }
    pictures.push_back(ToSurface(pixbuf));
    g_object_unref(pixbuf);
    return pictures;
}

std::vector<Tile> LoadTiles(const fs::path& skin_dir, int zoom, const std::string& name_part) {
    std::vector<std::pair<std::string, int>> names;
    // Names come in a fixed order: the skin catalogue, the library pictures, then the keyboard
    // pictures sorted by name.
    for (const SkinImage& image : SkinCatalogue()) names.emplace_back(image.name, image.frames);
    // The library's own pictures sit in the program folder beside the skins (program/skins/theme1).
    for (const SkinImage& image : LibraryResourceCatalogue())
        names.emplace_back("../../resources/quorviui/" + image.name, image.frames);
    std::vector<std::string> keyboards;
    std::error_code ec;
    // With the error code, a missing keyboard folder adds no names instead of throwing.
    for (const auto& entry : fs::directory_iterator(skin_dir / "keyboard", ec)) {
        keyboards.push_back("keyboard/" + entry.path().filename().string());
    }
    std::sort(keyboards.begin(), keyboards.end());
    for (const std::string& k : keyboards) names.emplace_back(k, 1);

    std::vector<Tile> tiles;
    for (const auto& [name, frames] : names) {
        // An empty NAME_PART matches every name, since find of an empty string returns 0.
        if (name.find(name_part) == std::string::npos) continue;
        Tile tile;
        tile.pictures = LoadPictures(skin_dir / name);
        const bool animated = tile.pictures.size() > 1;
        tile.frames = animated ? 1 : frames;
        // A missing file still gets a 120 by 20 slot, so its label shows on the sheet.
        if (tile.pictures.empty()) {
            tile.label = name + "  (missing or unreadable)";
            tile.width = 120;
            tile.height = 20;
        } else {
            tile.width = cairo_image_surface_get_width(tile.pictures[0].get());
            tile.height = cairo_image_surface_get_height(tile.pictures[0].get());
            tile.label = name + "  " + std::to_string(tile.width) + "x" + std::to_string(tile.height) + "  " +
                         std::to_string(animated ? int(tile.pictures.size()) : frames) +
                         (animated ? " animation frames" : frames == 1 ? " frame" : " frames");
        }
        const double total_width = double(tile.width) * std::max<std::size_t>(1, tile.pictures.size());
        // The smallest of ZOOM, the fit to the sheet's inner width and the height cap wins; zoom 4
        // on a 400 by 30 picture gives min(4, 1372/400 = 3.43, 380/30 = 12.7) = 3.43.
        tile.scale = std::min({double(zoom), (kSheetWidth - 2.0 * kPadding) / total_width, double(kMaxTileHeight) / tile.height});
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

struct Placement {
    int x, y;
};

// Left to right, wrapping at the sheet width; returns the sheet height.
int Place(const std::vector<Tile>& tiles, std::vector<Placement>& at, cairo_t* measure) {
    int x = kPadding, y = kPadding, row_height = 0;
    for (const Tile& tile : tiles) {
        double label_w = 0, label_h = 0;
        LayoutSize(MakeLayout(measure, tile.label, {"Liberation Sans", PANGO_WEIGHT_NORMAL, 11}).get(), &label_w,
                   &label_h);
        // A slot is as wide as its scaled pictures or its label, whichever is wider, and as high
        // as the picture plus the label band and 6 pixels; measure serves only to size the labels.
        const int w = std::max(int(std::ceil(tile.width * tile.scale * tile.pictures.size())), int(label_w));
        const int h = int(std::ceil(tile.height * tile.scale)) + kLabelHeight + 6;
        // Wraps only when the row already holds a tile, so a tile wider than the sheet still gets
        // a row of its own.
        if (x + w > kSheetWidth - kPadding && x > kPadding) {
            x = kPadding;
            y += row_height + kPadding;
            row_height = 0;
        }
        at.push_back({x, y});
        x += w + 2 * kPadding;
        row_height = std::max(row_height, h);
    }
    return y + row_height + kPadding;
}

void DrawTile(cairo_t* cr, const Tile& tile, Placement at) {
    const double w = tile.width * tile.scale, h = tile.height * tile.scale;
    for (std::size_t i = 0; i < tile.pictures.size(); ++i) {
        cairo_save(cr);
        // Animation frames sit side by side, one scaled width apart.
        cairo_translate(cr, at.x + i * w, at.y);
        cairo_scale(cr, tile.scale, tile.scale);
        cairo_set_source_surface(cr, tile.pictures[i].get(), 0, 0);
        // Enlarged pictures use nearest-neighbour sampling, so each source pixel shows as a sharp
        // block.
        if (tile.scale > 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Frame boundaries as small ticks under the picture.
    const int frames = tile.pictures.size() > 1 ? int(tile.pictures.size()) : tile.frames;
    // For a strip, the scaled width is split into its frames: 300 pixels with 3 frames at scale 1
    // puts ticks at 0, 100, 200 and 300.
    const double frame_w = tile.pictures.size() > 1 ? w : w / frames;
    SetColour(cr, theme::kDanger);
    for (int i = 0; i <= frames; ++i) cairo_rectangle(cr, std::round(at.x + i * frame_w), at.y + h + 1, 1, 4);
    cairo_fill(cr);
    LayoutPtr label = MakeLayout(cr, tile.label, {"Liberation Sans", PANGO_WEIGHT_NORMAL, 11});
    // The label starts just below the ticks, which end 5 pixels under the picture.
    cairo_move_to(cr, at.x, at.y + h + 6);
    SetColour(cr, theme::kGlyphDim);
    pango_cairo_show_layout(cr, label.get());
}

int Run(int argc, char** argv) {
    // ZOOM is read before the argument count is checked; a non-numeric value gives 0 and so the
    // usage message.
    const int zoom = argc >= 4 ? std::atoi(argv[3]) : 1;
    if (argc < 3 || argc > 5 || zoom < 1 || zoom > 8) {
        std::fprintf(stderr, "usage: %s SKIN_DIR OUT.png [ZOOM [NAME_PART]]\n", argv[0]);
        return 2;
    }
    std::vector<Tile> tiles = LoadTiles(argv[1], zoom, argc == 5 ? argv[4] : "");
    Canvas measure(1, 1);
    std::vector<Placement> at;
    // Layout needs a context only for measuring text, so a 1 by 1 canvas serves; the sheet is made
    // once its height is known.
    const int height = Place(tiles, at, measure.Cr());
    Canvas sheet(kSheetWidth, height);
    // Paints the whole sheet in the window colour before the tiles go on.
    SetColour(sheet.Cr(), theme::kWindow);
    cairo_paint(sheet.Cr());
    for (std::size_t i = 0; i < tiles.size(); ++i) DrawTile(sheet.Cr(), tiles[i], at[i]);
    // An empty encoding from a failed sheet also ends here, since WriteFileAtomically rejects
    // empty bytes.
    if (!WriteFileAtomically(argv[2], sheet.EncodePng())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // The caches are released only after Run returns, when its canvases and layouts have already
    // been destroyed.
    const int result = Run(argc, argv);
    ReleaseTextCaches();
    return result;
}
