// A stable sort by a small integer key, for sweeps over page coordinates, where a sort by comparison would cost more
// than the sweep's own work. It takes time in proportion to the items and to the range of their keys.
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace Pagora {

// Items with equal keys keep their order.
template<class Item, class Key>
void SortStablyByCounting(std::vector<Item>& items, Key keyOf)
{
    if (items.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(
        items.begin(), items.end(), [&](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); });
    const int low = keyOf(*lowest);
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
