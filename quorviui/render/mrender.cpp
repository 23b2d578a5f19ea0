/*
 * Drawing helpers on top of DrawContext and Surface: image loading, nine-part frame drawing,
 * gradients, fills, rounded rectangles, text drawing and measuring, and a 24-bit BMP writer. The
 * transition functions write straight into the target surface's pixels, mixing each row or column
 * of a source surface in with an alpha that TransitionAlpha steps between two percentages, and
 * return the last alpha used. Pixels are read and written as 32-bit words through Row, with Inside
 * checking each coordinate first.
 */
#include "quorviui/render/mrender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorvi {
namespace {

// Mixes one premultiplied pixel over another with a constant alpha, as AlphaBlend does.
inline std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha) {
    // Each of the four bytes, alpha included, is mixed with rounding: s = 200, d = 100 and alpha =
    // 128 give (25600 + 12700 + 127) / 255 = 150.
    const std::uint32_t inv = 255 - alpha;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        out |= ((s * alpha + d * inv + 127) / 255) << shift;
    }
    return out;
}

// Runs `blend(line_index, alpha)` for every line of a transition and returns the last alpha.
template <typename Blend>
int RunTransition(int start, int end, int lines, Blend blend) {
    int alpha = 0;
    for (int i = 0; i < lines; ++i) {
        // Alpha depends only on the line index, so any run with the same arguments gives line i
        // the same value.
        alpha = MRender::TransitionAlpha(start, end, i, lines);
        blend(i, std::uint32_t(alpha));
    }
    return alpha;
}

std::uint32_t* Row(Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(s.Pixels()) + std::size_t(y) * s.Stride());
}

const std::uint32_t* Row(const Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(s.Pixels()) +
                                                  std::size_t(y) * s.Stride());
}

bool Inside(const Surface& s, int x, int y) { return x >= 0 && y >= 0 && x < s.Width() && y < s.Height(); }

}  // namespace

std::unique_ptr<Image> MRender::LoadImageFromFile(const std::string& path) { return Image::FromFile(path); }

std::unique_ptr<Image> MRender::LoadImageFromIDResource(UINT id, const std::string& type, const ResourceModule& module) {
    const std::string path = module.PathOf(id, type);
    // An empty path from the module means the resource is absent; that returns null without
    // opening a file.
    return path.empty() ? nullptr : Image::FromFile(path);
}

std::unique_ptr<Image> MRender::LoadIconFromFile(const std::string& path) { return Image::FromFile(path); }

void MRender::DrawImageFrame(DrawContext& dc, const Image& image, const CRect& dest, int sx, int sy, int sw, int sh,
                             int margin) {
    DrawImageFrameMID(dc, image, dest, sx, sy, sw, sh, margin, margin, margin, margin);
}

void MRender::DrawImageFrameMID(DrawContext& dc, const Image& image, const CRect& dest, int sx, int sy, int sw, int sh,
                                int left, int top, int right, int bottom) {
    if (dest.IsRectEmpty() || sw <= 0 || sh <= 0 || image.FrameCount() == 0) return;
    // Margins larger than the source or the destination would overlap; shrink them to fit.
    left = std::clamp(left, 0, sw);
    right = std::clamp(right, 0, sw - left);
    top = std::clamp(top, 0, sh);
    bottom = std::clamp(bottom, 0, sh - top);
    const int dl = std::min(left, dest.Width()), dr = std::min(right, dest.Width() - dl);
    const int dt = std::min(top, dest.Height()), db = std::min(bottom, dest.Height() - dt);
    // Corner, edge and centre boundaries in source and destination; the nine rectangles between
    // them pair up by row and column.
    const int src_x[4] = {sx, sx + left, sx + sw - right, sx + sw};
    const int src_y[4] = {sy, sy + top, sy + sh - bottom, sy + sh};
    const int dst_x[4] = {dest.left, dest.left + dl, dest.right - dr, dest.right};
    const int dst_y[4] = {dest.top, dest.top + dt, dest.bottom - db, dest.bottom};
    DrawContext::Piece pieces[9];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const CRect d(dst_x[col], dst_y[row], dst_x[col + 1], dst_y[row + 1]);
            const CRect s(src_x[col], src_y[row], src_x[col + 1], src_y[row + 1]);
            // Empty pieces are dropped, so DrawPieces gets only the count of real ones.
            if (!d.IsRectEmpty() && !s.IsRectEmpty()) pieces[count++] = {d, s};
        }
    }
    // Draws from frame 0 regardless of how many frames the image has.
    dc.DrawPieces(image.Frame(0), pieces, count);
}

int MRender::TransitionAlpha(int start, int end, int index, int count) {
    // Percentages are clamped to 0..100 and ordered; start below end fades from a down towards b,
    // otherwise from b up towards a.
    const int lo = std::clamp(std::min(start, end), 0, 100);
    const int hi = std::clamp(std::max(start, end), 0, 100);
    // trunc(255 - lo * 2.55) and trunc((100 - hi) * 2.55), computed exactly in integers so that
    // percentages such as 80 give 51 and not 50 through a rounding error of 2.55.
    const int a = (25500 - lo * 255) / 100;
    const int b = ((100 - hi) * 255) / 100;
    const int step = count > 0 ? (a - b) / count : 0;
    const int alpha = start < end ? a - index * step : b + index * step;
    return alpha & 0xFF;
}

int MRender::DrawVerticalTransition(DrawContext& dst, const Surface& src, const CRect& dst_rect, const CRect& src_rect,
                                    int start, int end) {
    Surface& target = dst.Target();
    if (!target.IsValid() || !src.IsValid()) return 0;
    // Only the width both rectangles share is blended.
    const int width = std::min(dst_rect.Width(), src_rect.Width());
    const int alpha = RunTransition(start, end, dst_rect.Height(), [&](int i, std::uint32_t a) {
        // When the destination is taller, rows past the source rectangle repeat its last row.
        const int dy = dst_rect.top + i, sy = src_rect.top + std::min(i, src_rect.Height() - 1);
        // Rows outside either surface are skipped but still use up their alpha step.
        if (dy < 0 || dy >= target.Height() || sy < 0 || sy >= src.Height()) return;
        std::uint32_t* d = Row(target, dy);
        const std::uint32_t* s = Row(src, sy);
        for (int x = 0; x < width; ++x) {
            const int dx = dst_rect.left + x, sx = src_rect.left + x;
            if (Inside(target, dx, dy) && Inside(src, sx, sy)) d[dx] = Mix(d[dx], s[sx], a);
        }
    });
    target.MarkDirty();
    return alpha;
}

int MRender::DrawHorizontalTransition(DrawContext& dst, const Surface& src, const CRect& dst_rect,
                                      const CRect& src_rect, int start, int end) {
    Surface& target = dst.Target();
    if (!target.IsValid() || !src.IsValid()) return 0;
    const int height = std::min(dst_rect.Height(), src_rect.Height());
    const int alpha = RunTransition(start, end, dst_rect.Width(), [&](int i, std::uint32_t a) {
        // Columns past the source rectangle repeat its last column, as rows do in the vertical
        // transition.
        const int dx = dst_rect.left + i, sx = src_rect.left + std::min(i, src_rect.Width() - 1);
        for (int y = 0; y < height; ++y) {
            const int dy = dst_rect.top + y, sy = src_rect.top + y;
            if (Inside(target, dx, dy) && Inside(src, sx, sy)) Row(target, dy)[dx] = Mix(Row(target, dy)[dx], Row(src, sy)[sx], a);
        }
    });
    target.MarkDirty();
    return alpha;
}

void MRender::DrawRightBottomTransition(DrawContext& dst, const Surface& src, const CRect& rect, int size) {
    Surface& target = dst.Target();
    if (!target.IsValid() || !src.IsValid() || size <= 0) return;
    // (x0, y0) is the top-left of the size-by-size square in the rect's bottom-right corner;
    // source and target are read at the same coordinates.
    const int x0 = rect.right - size, y0 = rect.bottom - size;
    for (int y = y0; y < rect.bottom; ++y) {
        for (int x = x0; x < rect.right; ++x) {
            if (!Inside(target, x, y) || !Inside(src, x, y)) continue;
            const double distance = std::hypot(double(x - x0), double(y - y0));
            // Alpha falls with distance from that corner: size 10 gives 255 there, 127 at distance
            // 5 and 0 from distance 10 outward, so the square's far corner keeps the target.
            const auto alpha = std::uint32_t(255 - 255 * std::min(distance, double(size)) / size);
            Row(target, y)[x] = Mix(Row(target, y)[x], Row(src, y)[x], alpha);
        }
    }
    target.MarkDirty();
}

void MRender::DrawGradient(DrawContext& dc, const CRect& rect, Argb from, Argb to, bool vertical) {
    // One alpha, the average of the two ends, applies to the whole band: ends of 255 and 0 give
    // 127. The colours themselves are drawn opaque.
    const int alpha = (from.A() + to.A()) / 2;
    if (alpha == 0 || rect.IsRectEmpty()) return;
    const Argb opaque_from(from.value | 0xFF000000), opaque_to(to.value | 0xFF000000);
    if (alpha == 255) {
        dc.FillLinearGradient(rect, opaque_from, opaque_to, vertical);
        return;
    }
    // Below full alpha the gradient is drawn into a separate surface the size of rect, which is
    // then blended onto dc with that alpha.
    Surface band(rect.Size());
    DrawContext band_dc(band);
    band_dc.FillLinearGradient(CRect(CPoint(), rect.Size()), opaque_from, opaque_to, vertical);
    dc.Blend(rect, band, CPoint(), alpha);
}

void MRender::DrawColor(DrawContext& dc, const CRect& rect, Argb colour) { dc.FillRect(rect, colour); }

void MRender::FillSolidRect(DrawContext& dc, const CRect& rect, ColorRef colour) {
    // Replaces the pixels instead of compositing over them.
    dc.FillRectReplace(rect, Argb::FromColorRef(colour));
}

void MRender::FillSolidRect(DrawContext& dc, int x, int y, int cx, int cy, ColorRef colour) {
    FillSolidRect(dc, CRect(x, y, x + cx, y + cy), colour);
}

void MRender::DrawRoundRectangle(DrawContext& dc, double x, double y, double w, double h, double radius, Argb fill) {
    dc.FillRoundRect(x, y, w, h, radius, fill);
}

void MRender::DrawRoundRectangle(DrawContext& dc, double x, double y, double w, double h, double radius, Argb fill,
                                 double pen_width, bool draw_border, Argb border) {
    dc.FillRoundRect(x, y, w, h, radius, fill);
    if (draw_border) dc.StrokeRoundRect(x, y, w, h, radius, pen_width, border);
}

void MRender::DrawText(DrawContext& dc, CRect& rect, const std::string& text, ColorRef colour, const Font& font,
                       UINT format) {
    StringFormat f;
    // Horizontal codes 0, 1, 2 and vertical codes 0, 4, 8 match those GetOriginPoint takes;
    // vertical alignment is only honoured with DT_SINGLELINE.
    f.h_align = (format & DT_RIGHT) ? 2 : (format & DT_CENTER) ? 1 : 0;
    f.v_align = (format & DT_SINGLELINE) ? ((format & DT_BOTTOM) ? 8 : (format & DT_VCENTER) ? 4 : 0) : 0;
    // Text wraps at rect's width only when DT_WORDBREAK is set.
    f.no_wrap = !(format & DT_WORDBREAK);
    f.end_ellipsis = (format & DT_END_ELLIPSIS) != 0;
    TextLayout layout(text, font, f, rect.Width());
    // DT_CALCRECT keeps rect's top-left, sets its size to the laid-out text and draws nothing.
    if (format & DT_CALCRECT) {
        const CSize size = layout.Size();
        rect = CRect(rect.TopLeft(), size);
        return;
    }
    if (!text.empty()) layout.Draw(dc, rect, Argb::FromColorRef(colour));
}

CSize MRender::GetTextBounds(const Font& font, const std::string& text) {
    TextLayout layout(text, font, StringFormat{});
    const double height = layout.LineHeight();
    const double whole = std::ceil(height);
    // The height is the line height rounded up plus 1, and 4 more when it was fractional: 15.3
    // gives 21, 15.0 gives 16.
    return CSize(layout.InkWidth(), int(whole) + 1 + (whole != height ? 4 : 0));
}

CPoint MRender::GetOriginPoint(int box_w, int box_h, int content_w, int content_h, UINT h_align, UINT v_align) {
    // Codes other than 1, 2 and 4, 8 place content at the box's left or top; content larger than
    // the box gets negative offsets when centred or end-aligned.
    const int x = h_align == 1 ? (box_w - content_w) / 2 : h_align == 2 ? box_w - content_w : 0;
    const int y = v_align == 4 ? (box_h - content_h) / 2 : v_align == 8 ? box_h - content_h : 0;
    return CPoint(x, y);
}

CPoint MRender::GetOriginPoint(const CRect& box, int content_w, int content_h, UINT h_align, UINT v_align) {
    const CPoint offset = GetOriginPoint(box.Width(), box.Height(), content_w, content_h, h_align, v_align);
    // The rectangle form also moves the result 2 pixels down.
    return CPoint(box.left + offset.x, box.top + offset.y + 2);
}

void MRender::CheckAlphaColor(std::uint32_t& colour) {
    // A colour whose red, green and blue are all zero gets its low byte set to 1: 0xFF000000
    // becomes 0xFF000001, and alpha is left as it was.
    if ((colour & 0x00FFFFFF) == 0) colour |= 0x000001;
}

Surface MRender::CreateARGB32Bitmap(int cx, int cy) { return Surface(CSize(cx, cy)); }

BOOL MRender::SaveBitmapToFile(const Surface& bitmap, const std::string& path) {
    if (!bitmap.IsValid()) return 0;
    const int w = bitmap.Width(), h = bitmap.Height();
    // Each 24-bit row is padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const int row_bytes = (w * 3 + 3) & ~3;
    const std::uint32_t image_size = std::uint32_t(row_bytes) * std::uint32_t(h);
    std::vector<std::uint8_t> file(54 + image_size, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) { file[at] = std::uint8_t(v); file[at + 1] = std::uint8_t(v >> 8); };
    auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    // Writes the 14-byte file header and the 40-byte info header of the BMP format, so pixel data
    // starts at offset 54; fields not written, such as compression, stay 0.
    file[0] = 'B';
    file[1] = 'M';
    put32(2, std::uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, image_size);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < h; ++y) {
        // BMP rows are stored bottom-up, so surface row y goes to file row h - 1 - y; each pixel
        // is written as blue, green, red, dropping alpha.
        std::uint8_t* out = file.data() + 54 + std::size_t(h - 1 - y) * row_bytes;
        for (int x = 0; x < w; ++x) {
            const Argb c = bitmap.GetPixel(x, y);
            out[x * 3] = c.B();
            out[x * 3 + 1] = c.G();
            out[x * 3 + 2] = c.R();
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Returns 1 only when every byte was written and the file closed without error.
    return (std::fclose(f) == 0 && ok) ? 1 : 0;
}

}  // namespace quorvi
