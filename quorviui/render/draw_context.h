#pragma once
// Drawing onto a Surface in window coordinates: the library's device context. Controls draw through
// it (and through MRender and the text functions) and never see Cairo. Clip changes are scoped with
// ClipScope so a control cannot leak its clip into the next one.

#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"
#include "quorviui/render/surface.h"

typedef struct _cairo cairo_t;

namespace quorvi {

class Image;

class TextObserver;

class DrawContext {
public:
    explicit DrawContext(Surface& target);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    Surface& Target() { return target_; }
    CSize Size() const { return target_.Size(); }

    void Save();
    void Restore();
    // Narrows the clip to `rect` (until the matching Restore).
    void Clip(const CRect& rect);
    CRect ClipBox() const;

    // Paints `colour` over the rectangle (nothing for alpha 0).
    void FillRect(const CRect& rect, Argb colour);
    // Replaces the pixels of the rectangle by `colour`, alpha included.
    void FillRectReplace(const CRect& rect, Argb colour);
    void FillRoundRect(double x, double y, double w, double h, double radius, Argb colour);
    void StrokeRoundRect(double x, double y, double w, double h, double radius, double pen_width, Argb colour);
    void FillEllipse(const CRect& rect, Argb colour);
    void DrawLine(double x1, double y1, double x2, double y2, double width, Argb colour);
    void FillLinearGradient(const CRect& rect, Argb from, Argb to, bool vertical);

    // Copies pixels as they are (alpha included) from `source` at `source_origin` into `dest`.
    void Blit(const CRect& dest, const Surface& source, CPoint source_origin);
    // Composites `source` over the target with an extra constant alpha (0-255).
    void Blend(const CRect& dest, const Surface& source, CPoint source_origin, int alpha = 255);
    // Draws the part `source_rect` of an image frame scaled into `dest` (all in pixels).
    void DrawImage(const Image& image, int frame, const CRect& dest, const CRect& source_rect, int alpha = 255);
    void DrawSurface(const Surface& surface, const CRect& dest, const CRect& source_rect, int alpha = 255);
    // Draws several parts of one surface, each scaled into its destination (the nine pieces of a
    // skin frame). Parts that meet sample each other at their seams, as one stretched picture does.
    struct Piece {
        CRect dest;
        CRect source;
    };
    void DrawPieces(const Surface& surface, const Piece* pieces, int count);

    cairo_t* Native() const { return cr_; }

    // Told of every text drawn through this context; null (the default) tells nobody.
    void SetTextObserver(TextObserver* observer) { text_observer_ = observer; }
    TextObserver* GetTextObserver() const { return text_observer_; }

private:
    Surface& target_;
    cairo_t* cr_;
    TextObserver* text_observer_ = nullptr;
};

class ClipScope {
public:
    ClipScope(DrawContext& dc, const CRect& clip) : dc_(dc) {
        dc_.Save();
        dc_.Clip(clip);
    }
    ~ClipScope() { dc_.Restore(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    DrawContext& dc_;
};

}  // namespace quorvi
