/*
 * Checks the flat hash map by making the same random insertions and erasures in a std::map and
 * comparing the two after every step. An ordinary hash and a deliberately crowded one are both
 * used. Erasing a key that is not there must throw, so the random run erases only keys the
 * reference holds.
 */
#include "Toolset/Structures/FlatHashMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace Pagora {
namespace {

// Few distinct hashes, so that probe chains are long, run past the end of the table and mix keys of different homes.
struct CCrowdingHash {
    // Keys 3, 8 and 13 all hash to 3. The keys used are not negative, so the cast does not wrap.
    std::uint64_t operator()(int key) const noexcept { return static_cast<std::uint64_t>(key % 5); }
};

template<class Hash>
void expectSameAsOrderedMap(int keyRange)
{
    std::mt19937 random(1);
    CFlatHashMap<int, int, Hash> map;
    std::map<int, int> expected;
    for (int step = 0; step < 20'000 && !testing::Test::HasFailure(); ++step) {
        const int key = static_cast<int>(random() % keyRange);
        if (random() % 3 == 0 && expected.contains(key)) {
            map.Erase(key);
            expected.erase(key);
        } else {
            // Adding instead of assigning shows an old value left behind by Erase, as a key
            // inserted anew must start from 0.
            map[key] += step;
            expected[key] += step;
        }
        ASSERT_EQ(map.Count(), std::ssize(expected));
        // The whole key range is looked up, absent keys included, so an erasure that cuts a probe
        // chain shows at the step that does it.
        for (int probe = 0; probe < keyRange; ++probe) {
            const auto found = expected.find(probe);
            const int* value = map.Find(probe);
            ASSERT_EQ(value != nullptr, found != expected.end()) << probe;
            if (value != nullptr) {
                ASSERT_EQ(*value, found->second) << probe;
            }
        }
    }
}

TEST(FlatHashMap, KeepsWhatAnOrderedMapKeepsThroughGrowthAndErasure)
{
    expectSameAsOrderedMap<std::hash<int>>(300);
    expectSameAsOrderedMap<CCrowdingHash>(40);
}

TEST(FlatHashMap, RefusesToEraseAMissingKey)
{
    CFlatHashMap<const void*, int, CAddressHash> map;
    const int object = 0;
    map[&object] = 1;
    EXPECT_THROW(map.Erase(nullptr), Korv::CInternalError);
    map.Erase(&object);
    EXPECT_EQ(map.Find(&object), nullptr);
}

} // namespace
} // namespace Pagora
