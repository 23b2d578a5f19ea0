#pragma once
// Text with Pango: the font a control draws with, the layout options of a string, and drawing and
// measuring. A TextLayout is shaped once and can be drawn several times (a button draws its caption
// in each of its state frames).

#include <memory>
#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace quorvi {

class DrawContext;

// Font style bits, as controls store them.
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr int kFontUnderline = 4;
inline constexpr int kFontStrikeout = 8;

// Text rendering hints: 0 system default, 1-2 without smoothing, 3-4 smoothed, 5 smoothed and
// fitted to the pixel grid.
inline constexpr int kTextRenderingClearTypeGridFit = 5;

struct Font {
    std::string family = "Arial";  // the family as the font system knows it (private fonts resolved)
    double size_px = 14;
    int style = 0;
};

// Alignment codes: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 4 centre, 8 bottom.
struct StringFormat {
    unsigned h_align = 0;
    unsigned v_align = 0;
    bool no_wrap = true;
    bool end_ellipsis = false;
    int rendering_hint = kTextRenderingClearTypeGridFit;
};

class TextLayout {
public:
    TextLayout(const std::string& text, const Font& font, const StringFormat& format, int wrap_width = -1);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Draws the bytes [start, start + length) of the text in their own colour and, when size_px is
    // above 0, at their own size (a highlighted word in a sentence).
    void SetSpanStyle(std::size_t start, std::size_t length, Argb colour, double size_px = 0);

    // Logical size in pixels (rounded up).
    CSize Size() const;
    // Ink width as drawn (rounded up) and the font's line height.
    int InkWidth() const;
    double LineHeight() const;
    // Draws aligned in `box` and clipped to it.
    void Draw(DrawContext& dc, const CRect& box, Argb colour, CPoint offset = {}) const;

private:
    PangoLayout* layout_;
    StringFormat format_;
};

void DrawString(DrawContext& dc, const std::string& text, const Font& font, const CRect& box, Argb colour,
                const StringFormat& format);
CSize MeasureString(const std::string& text, const Font& font, const StringFormat& format = {});
// Frees the process's font and text caches (fontconfig, Pango, Cairo) on the calling thread, as the
// last step before the process ends, so a leak check sees only what the program left behind.
void ReleaseTextCaches();

}  // namespace quorvi
