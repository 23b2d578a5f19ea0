#pragma once
// The laid-out text of an editor: where each caret position is, which character a point falls on,
// the lines the text breaks into, the rectangles a selection covers, and the drawing of the text
// with coloured or underlined spans (an input method's composition, a web address). Coordinates
// are relative to the layout's top-left corner; indexes are byte offsets into the UTF-8 text.

#include <string>
#include <vector>

#include "quorviui/base/colour.h"
#include "quorviui/base/geometry.h"
#include "quorviui/render/text.h"

typedef struct _PangoLayout PangoLayout;

namespace quorvi {

class DrawContext;

struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    Argb colour;             // alpha 0 keeps the text colour
    bool underline = false;
};

class EditLayout {
public:
    EditLayout();
    ~EditLayout();
    EditLayout(const EditLayout&) = delete;
    EditLayout& operator=(const EditLayout&) = delete;

    void SetText(const std::string& utf8);
    const std::string& Text() const { return text_; }
    void SetFont(const Font& font);
    // Lines wrap at `width` pixels; a negative width keeps each paragraph on one line.
    void SetWrapWidth(int width);
    // 0 left, 1 centre, 2 right; applies to wrapped text (its lines within the wrap width).
    void SetAlignment(unsigned h_align);
    void SetSpans(const std::vector<TextSpan>& spans);

    CSize Size() const;
    // Height of one line of the font.
    int LineHeight() const;
    int LineCount() const;
    std::size_t LineStart(int line) const;
    // Where the line's text ends, before the line break that ends it.
    std::size_t LineEnd(int line) const;
    int LineFromIndex(std::size_t index) const;
    // The caret at `index`: 1 pixel wide, as tall as its line.
    CRect CaretRect(std::size_t index) const;
    // The caret position nearest to the point.
    std::size_t IndexFromPoint(CPoint point) const;
    // The caret position on `line` nearest to x (moving between lines keeps the column).
    std::size_t IndexFromLineX(int line, int x) const;
    // The rectangles the text between the two indexes covers, one per line.
    std::vector<CRect> RangeRects(std::size_t from, std::size_t to) const;

    void Draw(DrawContext& dc, CPoint origin, Argb colour) const;

private:
    std::size_t AfterTrailing(int index, int trailing) const;
    std::size_t Clamp(std::size_t index) const { return index > text_.size() ? text_.size() : index; }

    PangoLayout* layout_;
    std::string text_;
    Font font_;
};

}  // namespace quorvi
