// A stable sort by a small integer key, for sweeps over page coordinates, where a sort by comparison would cost more
// than the sweep's own work. It takes time and memory in proportion to the items and to the range of their keys.
#pragma once

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <type_traits>
#include <vector>

namespace Pagora {

// Items with equal keys keep their order. The keys are integers that an int holds: page coordinates or small
// multiples of them, so that their range is bounded by the page's.
template<class Item, class Key>
void SortStablyByCounting(std::vector<Item>& items, Key keyOf)
{
    using CKey = std::invoke_result_t<Key&, const Item&>;
    static_assert(std::is_integral_v<CKey> && (sizeof(CKey) < sizeof(int) || std::is_signed_v<CKey>));
    // Four times the 16-bit range of a coordinate: a key that spans more is none of a page.
    constexpr int64_t MaxKeyRange = int64_t{1} << 18;

    if (items.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(
        items.begin(), items.end(), [&](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); });
    const int low = keyOf(*lowest);
    Korv::Assert(int64_t{keyOf(*highest)} - low < MaxKeyRange);
    // The first place of each key, found from the number of items with a smaller one.
    std::vector<int> places(keyOf(*highest) - low + 2, 0);
    for (const Item& item : items)
        ++places[keyOf(item) - low + 1];
    std::partial_sum(places.begin(), places.end(), places.begin());

    std::vector<Item> sorted(items.size());
    for (const Item& item : items)
        sorted[places[keyOf(item) - low]++] = item;
    items = std::move(sorted);
}

} // namespace Pagora
