#include "Toolset/Structures/CountingSort.h"

#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace Pagora {
namespace {

TEST(CountingSort, OrdersAsAStableSortDoes)
{
    std::mt19937 random(11);
    for (const int count : {0, 1, 2, 50, 3000}) {
        // Few distinct keys, so that ties are common, and negative ones, since coordinates may be.
        std::uniform_int_distribution<int> key(-40, 40);
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < count; ++i)
            items.emplace_back(key(random), i);
        const auto keyOf = [](const std::pair<int, int>& item) { return item.first; };

        std::vector<std::pair<int, int>> expected = items;
        std::stable_sort(
            expected.begin(), expected.end(), [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
        SortStablyByCounting(items, keyOf);
        EXPECT_EQ(items, expected) << count << " items";
    }
}

} // namespace
} // namespace Pagora
