#pragma once
// A window's drop shadow. The shadow is a separate click-through window behind its parent showing
// either a nine-grid shadow image or a computed silhouette (MakeShadow). It needs per-pixel alpha
// from the window system; where there is none, the settings are kept and nothing is shown.

#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/image.h"
#include "quorviui/render/shadow_bitmap.h"

namespace quorvi {

class PaintManager;

class MShadow {
public:
    static constexpr int kMaxOffset = 35;
    static constexpr int kMaxSharpness = 35;
    static constexpr int kMaxDarkness = 255;

    // Whether the window system can show a window with per-pixel alpha.
    static bool IsSupported() { return false; }

    // Attaches the shadow to its window. No shadow window is opened while IsSupported() is false.
    void Create(PaintManager* manager);
    // Each setter returns 0 and changes nothing when the value is out of range.
    BOOL SetSize(int size);
    BOOL SetSharpness(UINT sharpness);
    BOOL SetDarkness(UINT darkness);
    BOOL SetPosition(int x, int y);
    BOOL SetColor(ColorRef colour);
    BOOL SetImage(const std::string& path, CRect corner);
    void SetShow(BOOL show) { m_bShow = show; }
    BOOL IsShow() const { return m_bShow; }
    void Disable(BOOL disable) { m_bDisabled = disable; }

    const ShadowParams& GetParams() const { return m_params; }
    CPoint GetOffset() const { return m_offset; }
    // The picture for a parent window of `parent_size`, and the rectangle (relative to the
    // parent's position) the shadow window would take; empty when nothing is drawn (size 0 and no
    // image).
    Surface BuildBitmap(CSize parent_size, CRect* placement) const;

private:
    PaintManager* m_pManager = nullptr;
    ShadowParams m_params;
    CPoint m_offset{5, 5};
    std::unique_ptr<Image> m_image;
    CRect m_imageCorner;
    BOOL m_bShow = 0;
    BOOL m_bDisabled = 0;
};

}  // namespace quorvi
