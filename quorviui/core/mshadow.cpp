/*
 * Holds the drop-shadow settings for one window, checking each against fixed limits, and builds
 * the shadow picture on demand. Create only records the owning PaintManager. BuildBitmap prefers a
 * loaded nine-grid image over a computed silhouette, and reports where the picture sits relative
 * to the parent window.
 */
#include "quorviui/core/mshadow.h"

#include "quorviui/core/manager.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {

void MShadow::Create(PaintManager* manager) { m_pManager = manager; }

BOOL MShadow::SetSize(int size) {
    // Size may be negative; the accepted range is -35 to 35 inclusive.
    if (size < -kMaxOffset || size > kMaxOffset) return 0;
    m_params.size = size;
    return 1;
}

BOOL MShadow::SetSharpness(UINT sharpness) {
    // The parameter is unsigned, so only the upper bound needs checking.
    if (sharpness > UINT(kMaxSharpness)) return 0;
    m_params.sharpness = int(sharpness);
    return 1;
}

BOOL MShadow::SetDarkness(UINT darkness) {
    if (darkness > UINT(kMaxDarkness)) return 0;
    m_params.darkness = int(darkness);
    return 1;
}

BOOL MShadow::SetPosition(int x, int y) {
    if (x < -kMaxOffset || x > kMaxOffset || y < -kMaxOffset || y > kMaxOffset) return 0;
    m_offset = CPoint(x, y);
    return 1;
}

BOOL MShadow::SetColor(ColorRef colour) {
    m_params.colour = colour;
    return 1;
}

// The path is resolved against the skin directory. On a failed load, the previous image and corner
// stay in place.
BOOL MShadow::SetImage(const std::string& path, CRect corner) {
    auto image = Image::FromFile(Manager::GetSkinFilePath(path));
    if (!image) return 0;
    m_image = std::move(image);
    m_imageCorner = corner;
    return 1;
}

// With an image, the result is the parent's size grown by the corner margins on each side. For
// example, a 300x200 parent with corners (10,10,10,10) gives placement (-10,-10,310,210) and a
// 320x220 bitmap. The whole image is drawn into it, with the corners passed as the frame edges.
Surface MShadow::BuildBitmap(CSize parent_size, CRect* placement) const {
    if (m_image) {
        const CRect outer(-m_imageCorner.left, -m_imageCorner.top, parent_size.cx + m_imageCorner.right,
                          parent_size.cy + m_imageCorner.bottom);
        Surface bitmap(outer.Size());
        DrawContext dc(bitmap);
        MRender::DrawImageFrameMID(dc, *m_image, CRect(CPoint(), outer.Size()), 0, 0, m_image->Width(), m_image->Height(),
                                   m_imageCorner.left, m_imageCorner.top, m_imageCorner.right, m_imageCorner.bottom);
        if (placement) *placement = outer;
        return bitmap;
    }
    // A computed shadow of size 0 yields an empty Surface and leaves `placement` untouched.
    if (m_params.size == 0) return {};
    Surface bitmap = MakeShadow(parent_size, m_params);
    if (placement && bitmap.IsValid())
        *placement = CRect(CPoint(m_offset.x - m_params.size, m_offset.y - m_params.size), bitmap.Size());
    return bitmap;
}

}  // namespace quorvi
