// The one sort by position. It is stable, and takes arrays and lists of rectangles, of objects that have one, and of
// pointers to either.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Korv/List.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <tuple>

namespace Pagora {

enum class TSortEdge { Left, Top };

// The edge at which an object of this orientation begins.
constexpr TSortEdge StartEdge(TOrientation orientation)
{
    return orientation == TOrientation::Horizontal ? TSortEdge::Left : TSortEdge::Top;
}

// What decides between rectangles whose sort edges are level.
enum class TTieBreak {
    None,
    // The other one of left and top.
    OtherEdge,
    // That, and then the two far edges in the same order, so that equal rectangles end up side by side.
    WholeRect
};

class CPositionOrder {
public:
    constexpr explicit CPositionOrder(TSortEdge edge, TTieBreak tieBreak = TTieBreak::None) :
        edge(edge), tieBreak(tieBreak)
    {}

    // Whether a comes before b.
    template<class T>
    bool operator()(const T& a, const T& b) const
    {
        return keyOf(rectOf(a)) < keyOf(rectOf(b));
    }

    // A number that orders as the item does.
    template<class T>
    uint64_t Key(const T& item) const
    {
        const auto [first, second, third, fourth] = keyOf(rectOf(item));
        const auto field = [](int coordinate) { return uint64_t{static_cast<uint16_t>(coordinate - INT16_MIN)}; };
        return field(first) << 48 | field(second) << 32 | field(third) << 16 | field(fourth);
    }

private:
    TSortEdge edge;
    TTieBreak tieBreak;

    template<class T>
    static CSRect rectOf(const T& item)
    {
        if constexpr (std::derived_from<T, CSRect>)
            return item;
        else if constexpr (requires { item.Rect(); })
            return item.Rect();
        else
            return rectOf(*item);
    }

    constexpr std::tuple<int, int, int, int> keyOf(const CSRect& rect) const
    {
        const CSRect turned = edge == TSortEdge::Left ? rect : rect.Transposed();
        if (tieBreak == TTieBreak::WholeRect)
            return {turned.Left, turned.Top, turned.Right, turned.Bottom};
        return {turned.Left, tieBreak == TTieBreak::OtherEdge ? turned.Top : 0, 0, 0};
    }
};

template<class Container>
void SortByPosition(Container& items, TSortEdge edge, TTieBreak tieBreak = TTieBreak::None)
{
    const CPositionOrder order(edge, tieBreak);
    const auto keyOf = [&order](const auto& item) { return order.Key(item); };
    if constexpr (requires { items.SortByKey(keyOf); })
        items.SortByKey(keyOf);
    else
        std::stable_sort(std::begin(items), std::end(items), order);
}

// Reading order: by the edge, then by the other one.
template<class Node>
void SortListByPosition(Korv::CList<Node>& list, TSortEdge edge)
{
    SortByPosition(list, edge, TTieBreak::OtherEdge);
}

} // namespace Pagora
