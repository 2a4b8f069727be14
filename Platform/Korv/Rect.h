// Points, sizes and rectangles of 32-bit coordinates. Y grows downward.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Korv {

// Serves as a position and as an offset. The arithmetic stays in int, so results must fit 32 bits.
struct CPoint {
    int X = 0;
    int Y = 0;

    constexpr CPoint operator-() const { return {-X, -Y}; }
    friend constexpr CPoint operator+(CPoint a, CPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr CPoint operator-(CPoint a, CPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr bool operator==(CPoint, CPoint) = default;
};

struct CSize {
    int Width = 0;
    int Height = 0;

    // Widened before multiplying: 100000 by 100000 gives 10000000000, which an int cannot hold.
    constexpr int64_t Area() const { return int64_t{Width} * Height; }
    constexpr CSize Transposed() const { return {Height, Width}; }
    friend constexpr bool operator==(CSize, CSize) = default;
};

// Half-open: the right column and the bottom row lie outside.
struct CRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    constexpr CRect(CPoint origin, CSize size) :
        CRect(origin.X, origin.Y, origin.X + size.Width, origin.Y + size.Height)
    {}
    constexpr explicit CRect(CSize size) : CRect({}, size) {}

    // Negative when the edges are reversed; test IsEmpty first where that can happen.
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr int64_t Area() const { return Size().Area(); }
    constexpr CPoint TopLeft() const { return {Left, Top}; }
    // Division rounds toward zero: edges 0 and 5 give 2, but -5 and 0 give -2. The sum of the
    // edges must fit an int.
    constexpr CPoint Center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }

    // One flat or reversed axis is enough: {0, 0, 0, 10} is empty despite its height.
    constexpr bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    // Stricter than IsEmpty: {5, 5, 5, 5} is empty but not null.
    constexpr bool IsNull() const { return *this == CRect(); }
    constexpr bool Contains(CPoint point) const
    {
        // Of two rectangles that share an edge, only one holds a point on it: X = 10 is in {10, 0,
        // 20, 5} and not in {0, 0, 10, 5}.
        return Left <= point.X && point.X < Right && Top <= point.Y && point.Y < Bottom;
    }
    // An empty rectangle counts only where it lies inside.
    constexpr bool Contains(const CRect& other) const
    {
        return Left <= other.Left && other.Right <= Right && Top <= other.Top && other.Bottom <= Bottom;
    }
    // Touching is not enough: {0, 0, 10, 10} and {10, 0, 20, 10} have a common part of width 0.
    constexpr bool Intersects(const CRect& other) const { return !(*this & other).IsEmpty(); }

    [[nodiscard]] constexpr CRect Inflated(int dx, int dy) const
    {
        // Both sides move, so the width grows by twice dx. Negative amounts shrink, and may
        // reverse the edges: -3 on a width of 4 leaves -2.
        return {Left - dx, Top - dy, Right + dx, Bottom + dy};
    }
    [[nodiscard]] constexpr CRect Shifted(int dx, int dy) const
    {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    [[nodiscard]] constexpr CRect Shifted(CPoint offset) const { return Shifted(offset.X, offset.Y); }
    // Swaps the axes, position included: {1, 2, 3, 4} becomes {2, 1, 4, 3}.
    [[nodiscard]] constexpr CRect Transposed() const { return {Top, Left, Bottom, Right}; }

    // The common part; the null rectangle when there is none.
    friend constexpr CRect operator&(const CRect& a, const CRect& b)
    {
        const CRect common(
            std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
        // Disjoint operands leave reversed edges, as {0, 0, 2, 2} and {5, 5, 8, 8} give {5, 5, 2,
        // 2}. Returning null instead makes all such results compare equal.
        return common.IsEmpty() ? CRect() : common;
    }
    // The bounds of the operands that are not empty.
    friend constexpr CRect operator|(const CRect& a, const CRect& b)
    {
        // Empty operands are left out so that their corners do not stretch the bounds: the null
        // rectangle would pull {5, 5, 8, 8} out to {0, 0, 8, 8}. A union can therefore be gathered
        // starting from CRect().
        if (a.IsEmpty())
            return b.IsEmpty() ? CRect() : b;
        if (b.IsEmpty())
            return a;
        return {
            std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    }
    constexpr CRect& operator&=(const CRect& other) { return *this = *this & other; }
    constexpr CRect& operator|=(const CRect& other) { return *this = *this | other; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

} // namespace Korv
