/*
 * Plain integer point, size and rectangle values with helpers in the window system's style. Every
 * operation returns a new value and leaves the receiver as it was. CRect keeps its four edges
 * exactly as given, so a rectangle whose right edge lies left of its left edge has a negative
 * Width and counts as empty.
 */
#pragma once
// Geometry value types in integer window-client coordinates. Rectangles are half-open:
// right and bottom lie just outside, as the window system counts them.

#include <algorithm>

namespace quorvi {

struct CPoint {
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}
    constexpr CPoint Offset(int dx, int dy) const { return {x + dx, y + dy}; }
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
    constexpr CPoint operator+(CPoint o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(CPoint o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
    int cx = 0;
    int cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // The size is added to the corner, so CRect(CPoint(2, 3), CSize(4, 5)) is (2, 3, 6, 8).
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero: (1, 1, 4, 4) gives (2, 2), and a span from -3 to 0
    // gives -1.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // A zero or negative width or height is empty, so (5, 5, 5, 9) is empty though not null;
    // IsRectNull tests only for four zero edges.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom are excluded: (0, 0, 10, 10) holds (9, 9) but not (10, 10).
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr CRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr CRect Offset(CPoint d) const { return Offset(d.x, d.y); }
    constexpr CRect Inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // Deflate(1, 1) on (0, 0, 20, 20) gives (1, 1, 19, 19); deflating by half a side or more
    // leaves an empty rectangle.
    constexpr CRect Deflate(int dx, int dy) const { return Inflate(-dx, -dy); }

    // The common part of two rectangles; an empty (all zero) rectangle when they do not overlap.
    constexpr CRect Intersect(const CRect& o) const {
        // (0, 0, 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10); (0, 0, 10, 10) and (10, 0, 20,
        // 10) only touch, so right equals left and the result is all zero.
        CRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.IsRectEmpty() ? CRect{} : r;
    }
    // The smallest rectangle holding both; an empty operand does not widen the result.
    constexpr CRect Union(const CRect& o) const {
        if (IsRectEmpty()) return o;
        if (o.IsRectEmpty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

}  // namespace quorvi
