#pragma once

#include "Inc/Interval.h"
#include "Inc/Orientation.h"
#include "Inc/SPoint.h"
#include "Platform/Korv/Rational.h"
#include "Platform/Korv/Rect.h"

#include <functional>

namespace Pagora {

// The place of a page object: a half-open rectangle of 16-bit coordinates. It is computed in 32 bits and clamped on
// construction, so growing or moving one never wraps. An empty intersection or union is always (0, 0, 0, 0).
struct CSRect {
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Right = 0;
    int16_t Bottom = 0;

    constexpr CSRect() = default;
    constexpr CSRect(int left, int top, int right, int bottom) :
        Left(ClampToShort(left)), Top(ClampToShort(top)), Right(ClampToShort(right)), Bottom(ClampToShort(bottom))
    {}
    constexpr explicit CSRect(const Korv::CRect& rect) : CSRect(rect.Left, rect.Top, rect.Right, rect.Bottom) {}
    constexpr explicit CSRect(Korv::CSize size) : CSRect(0, 0, size.Width, size.Height) {}

    static constexpr CSRect FromRanges(TOrientation orientation, CInterval along, CInterval across)
    {
        const CSRect horizontal(along.Begin, across.Begin, along.End, across.End);
        return orientation == TOrientation::Horizontal ? horizontal : horizontal.Transposed();
    }

    constexpr Korv::CRect ToRect() const { return {Left, Top, Right, Bottom}; }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr int LongerSide() const { return std::max(Width(), Height()); }
    constexpr int ShorterSide() const { return std::min(Width(), Height()); }
    constexpr Korv::CSize Size() const { return {Width(), Height()}; }
    constexpr int64_t Area() const { return Size().Area(); }
    constexpr CSPoint TopLeft() const { return {Left, Top}; }
    constexpr CSPoint Center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }

    // The rectangle as an object of the given orientation sees it.
    constexpr CInterval Columns() const { return {Left, Right}; }
    constexpr CInterval Rows() const { return {Top, Bottom}; }
    constexpr CInterval Along(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? Columns() : Rows();
    }
    constexpr CInterval Across(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? Rows() : Columns();
    }
    constexpr int Length(TOrientation orientation) const { return Along(orientation).Length(); }
    constexpr int Thickness(TOrientation orientation) const { return Across(orientation).Length(); }

    constexpr bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    // Every rectangle contains an empty one, wherever that lies.
    constexpr bool Contains(const CSRect& other) const { return other.IsEmpty() || ToRect().Contains(other.ToRect()); }
    constexpr bool Contains(CSPoint point) const { return ToRect().Contains(point.ToPoint()); }
    // Whether they share a pixel; touching is not enough. Both overlaps are positive just when each rectangle begins
    // before the other ends, and neither is empty; the tests that usually fail come first, for long scans.
    constexpr bool Intersects(const CSRect& other) const
    {
        return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom && !IsEmpty()
            && !other.IsEmpty();
    }

    // A negative margin shrinks, at most until the rectangle is empty.
    [[nodiscard]] constexpr CSRect Inflated(int64_t dx, int64_t dy) const
    {
        const int16_t left = ClampToShort(Left - dx);
        const int16_t top = ClampToShort(Top - dy);
        return {left, top, std::max(left, ClampToShort(Right + dx)), std::max(top, ClampToShort(Bottom + dy))};
    }
    [[nodiscard]] constexpr CSRect Inflated(TOrientation orientation, int64_t along, int64_t across) const
    {
        return orientation == TOrientation::Horizontal ? Inflated(along, across) : Inflated(across, along);
    }
    [[nodiscard]] constexpr CSRect Shifted(int dx, int dy) const { return CSRect(ToRect().Shifted(dx, dy)); }
    [[nodiscard]] constexpr CSRect Transposed() const { return {Top, Left, Bottom, Right}; }

    friend constexpr CSRect operator&(const CSRect& a, const CSRect& b) { return CSRect(a.ToRect() & b.ToRect()); }
    // The bounds of the operands that are not empty. They lie within 16 bits already, so nothing is clamped; taken in
    // 16 bits, the union is short enough to go inline in the scans that grow areas.
    friend constexpr CSRect operator|(const CSRect& a, const CSRect& b)
    {
        if (a.IsEmpty())
            return b.IsEmpty() ? CSRect() : b;
        if (b.IsEmpty())
            return a;
        CSRect bounds;
        bounds.Left = std::min(a.Left, b.Left);
        bounds.Top = std::min(a.Top, b.Top);
        bounds.Right = std::max(a.Right, b.Right);
        bounds.Bottom = std::max(a.Bottom, b.Bottom);
        return bounds;
    }
    constexpr CSRect& operator&=(const CSRect& other) { return *this = *this & other; }
    constexpr CSRect& operator|=(const CSRect& other) { return *this = *this | other; }
    friend constexpr bool operator==(const CSRect&, const CSRect&) = default;

    // The operators by name. This rectangle may be one of the operands.
    constexpr void Intersection(const CSRect& a, const CSRect& b) { *this = a & b; }
    constexpr void SetUnion(const CSRect& a, const CSRect& b) { *this = a | b; }
    static constexpr CSRect Union(const CSRect& a, const CSRect& b) { return a | b; }
};

[[nodiscard]] constexpr CSRect InflateShortRect(const CSRect& rect, int64_t dx, int64_t dy)
{
    return rect.Inflated(dx, dy);
}

// What BoundsOf takes from an item unless told otherwise: the item itself if it is a rectangle, else the `Rect()` of
// the object, or of the object that it points to, plainly or through a smart pointer.
struct CRectOfItem {
    constexpr const CSRect& operator()(const CSRect& rect) const { return rect; }
    template<class Object>
    constexpr decltype(auto) operator()(const Object& object) const
    {
        if constexpr (requires { object.Rect(); })
            return object.Rect();
        else
            return object->Rect();
    }
};

// The smallest rectangle that holds the rectangles that `rectOf` gives for the items. Empty rectangles add nothing, so
// no items, or only empty ones, give the empty (0, 0, 0, 0). It runs over every object of a page, so it stays a plain
// loop that the caller inlines; a filter view leaves items out at no more than the cost of its test.
template<class Items, class RectOf = CRectOfItem>
[[nodiscard]] constexpr CSRect BoundsOf(Items&& items, RectOf rectOf = {})
{
    CSRect bounds;
    for (auto&& item : items)
        bounds |= std::invoke(rectOf, item);
    return bounds;
}

// Rounds outward, so that the result covers the scaled area.
[[nodiscard]] constexpr CSRect ScaleRectByRational(const CSRect& rect, Korv::rational scale)
{
    return {(rect.Left * scale).Floor(), (rect.Top * scale).Floor(), (rect.Right * scale).Ceil(),
        (rect.Bottom * scale).Ceil()};
}

} // namespace Pagora
