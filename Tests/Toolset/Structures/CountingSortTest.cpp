#include "Toolset/Structures/CountingSort.h"

#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace Pagora {
namespace {

TEST(CountingSort, OrdersAsAStableSortDoes)
{
    // Few distinct keys, so that ties are common; negative ones, since coordinates may be; the whole range of a
    // coordinate, and that of twice one plus a flag, as the sweeps use them.
    const struct {
        int Low;
        int High;
    } ranges[] = {{-40, 40}, {7, 7}, {INT16_MIN, INT16_MAX}, {2 * INT16_MIN, 2 * INT16_MAX + 1}};
    std::mt19937 random(11);
    for (const auto& range : ranges) {
        for (const int count : {0, 1, 2, 50, 3000}) {
            std::uniform_int_distribution<int> key(range.Low, range.High);
            std::vector<std::pair<int, int>> items;
            for (int i = 0; i < count; ++i)
                items.emplace_back(key(random), i);
            if (count > 2) {
                // Both ends of the range, each twice.
                items.insert(items.begin() + count / 2, {{range.High, -1}, {range.Low, -2}});
                items.insert(items.end(), {{range.Low, -3}, {range.High, -4}});
            }
            const auto keyOf = [](const std::pair<int, int>& item) { return item.first; };

            std::vector<std::pair<int, int>> expected = items;
            std::stable_sort(
                expected.begin(), expected.end(), [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
            SortStablyByCounting(items, keyOf);
            EXPECT_EQ(items, expected) << count << " items from " << range.Low << " to " << range.High;
        }
    }
}

} // namespace
} // namespace Pagora
