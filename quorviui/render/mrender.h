#pragma once
// Drawing helpers shared by the controls: skin images cut into frames and drawn by the nine-grid
// rule, alpha transitions, gradients, rounded rectangles, text bounds and alignment, and the colour
// fix-up that keeps black visible in windows with per-pixel alpha.

#include <memory>
#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/image.h"
#include "quorviui/render/resources.h"
#include "quorviui/render/text.h"

namespace quorvi {

// Text format flags of DrawText.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

class MRender {
public:
    static std::unique_ptr<Image> LoadImageFromFile(const std::string& path);
    static std::unique_ptr<Image> LoadImageFromIDResource(UINT id, const std::string& type, const ResourceModule& module);
    // The picture a file shows as its icon: the file itself when it is an image (ICO, PNG ...).
    static std::unique_ptr<Image> LoadIconFromFile(const std::string& path);

    // Nine-grid: the source part (sx, sy, sw, sh) is cut `margin` pixels in from each edge; corners
    // are drawn unscaled, edges stretched along one axis, the centre both ways.
    static void DrawImageFrame(DrawContext& dc, const Image& image, const CRect& dest, int sx, int sy, int sw, int sh,
                               int margin);
    static void DrawImageFrameMID(DrawContext& dc, const Image& image, const CRect& dest, int sx, int sy, int sw, int sh,
                                  int left, int top, int right, int bottom);

    // Blends `src` over the target one row (column) at a time with a constant alpha per row moving
    // linearly from the opacity of `start` to that of `end` (transparency percentages: 0 opaque,
    // 100 invisible). Returns the alpha of the last row.
    static int DrawVerticalTransition(DrawContext& dst, const Surface& src, const CRect& dst_rect, const CRect& src_rect,
                                      int start, int end);
    static int DrawHorizontalTransition(DrawContext& dst, const Surface& src, const CRect& dst_rect,
                                        const CRect& src_rect, int start, int end);
    // The alpha of row (column) `index` of `count` for a transition from `start` to `end`.
    static int TransitionAlpha(int start, int end, int index, int count);
    // Blends the size x size square at the bottom-right of `rect` from `src` (same coordinates)
    // with an alpha falling off radially from the square's first pixel.
    static void DrawRightBottomTransition(DrawContext& dst, const Surface& src, const CRect& rect, int size);

    static void DrawGradient(DrawContext& dc, const CRect& rect, Argb from, Argb to, bool vertical);
    static void DrawColor(DrawContext& dc, const CRect& rect, Argb colour);
    static void FillSolidRect(DrawContext& dc, const CRect& rect, ColorRef colour);
    static void FillSolidRect(DrawContext& dc, int x, int y, int cx, int cy, ColorRef colour);
    static void DrawRoundRectangle(DrawContext& dc, double x, double y, double w, double h, double radius, Argb fill);
    static void DrawRoundRectangle(DrawContext& dc, double x, double y, double w, double h, double radius, Argb fill,
                                   double pen_width, bool draw_border, Argb border);
    // Text with DT_ flags; with DT_CALCRECT it only measures and stores the size in `rect`.
    static void DrawText(DrawContext& dc, CRect& rect, const std::string& text, ColorRef colour, const Font& font,
                         UINT format);
    // Width of the drawn text rounded up; height of the font rounded up plus 1 (plus 4 when the
    // height had a fraction).
    static CSize GetTextBounds(const Font& font, const std::string& text);
    static CPoint GetOriginPoint(int box_w, int box_h, int content_w, int content_h, UINT h_align, UINT v_align);
    static CPoint GetOriginPoint(const CRect& box, int content_w, int content_h, UINT h_align, UINT v_align);
    // Pure black becomes RGB 0x000001 so the per-pixel-alpha fix-up does not make it transparent.
    static void CheckAlphaColor(std::uint32_t& colour);
    static Surface CreateARGB32Bitmap(int cx, int cy);
    // Writes a 24-bit bottom-up BMP file.
    static BOOL SaveBitmapToFile(const Surface& bitmap, const std::string& path);
};

}  // namespace quorvi
