/*
 * Implements the shared drawing helpers on a cairo context. RoundedRectPath builds every rounded
 * shape, and the fill, gradient and inside-stroke helpers then paint it. RenderStrip lays state
 * frames side by side, the Look functions map a State to colours, and PaintRaised combines these
 * into a raised control. Dither reads and writes the surface's raw pixels rather than drawing, so
 * it has to run after all painting on that canvas.
 */
#include "tools/skingen/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tastrel::skingen {

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRectPath(cairo_t* cr, Box b, double radius) {
    // The radius is clamped to half the shorter side: a 10×6 box asked for radius 8 gets 3, and a
    // negative radius gives square corners.
    const double r = std::clamp(radius, 0.0, std::min(b.w, b.h) / 2);
    // A new sub-path stops the first arc from joining a line from any current point.
    cairo_new_sub_path(cr);
    // The corners are traced clockwise in cairo's y-down space, starting at the top right.
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillRounded(cairo_t* cr, Box b, double radius, Rgb c, double alpha) {
    RoundedRectPath(cr, b, radius);
    SetColour(cr, c, alpha);
    cairo_fill(cr);
}

void FillRoundedGradient(cairo_t* cr, Box b, double radius, Rgb top, Rgb bottom, double alpha) {
    // The gradient runs in user space from the box's top to its bottom, so its stops follow the
    // box, not the canvas.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, alpha);
    RoundedRectPath(cr, b, radius);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // This is safe to release right after the fill, because cairo_set_source holds its own
    // reference.
    cairo_pattern_destroy(gradient);
}

void StrokeRoundedInside(cairo_t* cr, Box b, double radius, Rgb c, double alpha) {
    // The half-pixel inset puts the one-pixel line on pixel centres, so it covers exactly the
    // outer ring of pixels of an integer box. Reducing the radius by 0.5 keeps the line on the
    // outer curve.
    RoundedRectPath(cr, {b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, std::max(0.0, radius - 0.5));
    SetColour(cr, c, alpha);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void Dither(Canvas& canvas) {
    if (!canvas.Ok()) return;
    cairo_surface_t* surface = canvas.Surface();
    // The flush comes before the raw memory is read, and cairo_surface_mark_dirty comes after it
    // is written, so cairo and the pixel data agree.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t state = 0x9E3779B9u;  // fixed seed: the same picture on every build
    for (int y = 0; y < canvas.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.Width(); ++x) {
            // Only fully opaque pixels, with 0xFF in the top byte, get noise. All other pixels are
            // left as they are.
            if ((row[x] >> 24) != 0xFF) continue;
            // This is a xorshift32 step with shifts 13, 17 and 5. It starts from a non-zero seed,
            // and the state can never become zero.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Triangular noise of about one colour level, the same for all channels to avoid tints.
            const int noise = int(state & 1) - int((state >> 1) & 1);
            std::uint32_t p = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                // The clamp keeps the channels in range: 255 + 1 stays 255 and 0 - 1 stays 0.
                const int v = std::clamp(int((row[x] >> shift) & 0xFF) + noise, 0, 255);
                p |= std::uint32_t(v) << shift;
            }
            row[x] = p;
        }
    }
    cairo_surface_mark_dirty(surface);
}

Canvas RenderStrip(int frame_w, int frame_h, int frames, const std::function<void(cairo_t*, int)>& paint) {
    Canvas canvas(frame_w * frames, frame_h);
    cairo_t* cr = canvas.Cr();
    for (int i = 0; i < frames; ++i) {
        // cairo_save and cairo_restore drop each frame's translate and clip before the next frame.
        // Frame i is shifted by i × frame_w, so the painter always draws from (0, 0).
        cairo_save(cr);
        cairo_translate(cr, i * frame_w, 0);
        cairo_rectangle(cr, 0, 0, frame_w, frame_h);
        cairo_clip(cr);
        cairo_new_path(cr);
        paint(cr, i);
        cairo_restore(cr);
    }
    return canvas;
}


StateLook NeutralLook(State state) {
    using namespace theme;
    // Disabled leaves the switch for the final return, and so does any value outside the four
    // cases.
    switch (state) {
    case State::Normal: return {kControl.Mix(kGlyphBright, 0.03), kControl, kEdge, kGlyph};
    case State::Hover: return {kControlHover.Mix(kGlyphBright, 0.03), kControlHover, kEdgeHover, kGlyphBright};
    case State::Pressed: return {kControlPressed, kControlPressed, kAccent, kAccent};
    case State::Disabled: break;
    }
    return {kControlDisabled, kControlDisabled, kEdgeDisabled, kGlyphDisabled};
}

StateLook AccentLook(State state) {
    using namespace theme;
    switch (state) {
    case State::Normal: return {Rgb::Hex(0x23777D), Rgb::Hex(0x1A5B60), Rgb::Hex(0x2E9AA1), kGlyphBright};
    case State::Hover: return {Rgb::Hex(0x2B8E95), Rgb::Hex(0x216E74), kAccent, kGlyphBright};
    case State::Pressed: return {Rgb::Hex(0x154A4F), Rgb::Hex(0x185257), kAccent, kAccentBright};
    case State::Disabled: break;
    }
    return {Rgb::Hex(0x16252A), Rgb::Hex(0x16252A), Rgb::Hex(0x22353A), kGlyphDisabled};
}

void PaintRaised(cairo_t* cr, Box b, double radius, State state, const StateLook& look) {
    FillRoundedGradient(cr, b, radius, look.top, look.bottom);
    // Normal and Hover get a faint light line, Pressed gets a 35% black line that looks sunk, and
    // Disabled gets neither.
    if (state == State::Normal || state == State::Hover) {
        // A one-pixel sheen under the top edge gives the body its lift.
        cairo_rectangle(cr, b.x + radius, b.y + 1, b.w - 2 * radius, 1);
        SetColour(cr, theme::kGlyphBright, 0.07);
        cairo_fill(cr);
    } else if (state == State::Pressed) {
        cairo_rectangle(cr, b.x + radius, b.y + 1, b.w - 2 * radius, 1);
        SetColour(cr, Rgb{}, 0.35);
        cairo_fill(cr);
    }
    StrokeRoundedInside(cr, b, radius, look.edge);
}

}  // namespace tastrel::skingen
