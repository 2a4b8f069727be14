#include "Platform/Objects/DynamicPagedBitSet.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace Pagora {
namespace {

using CSet = CDynamicPagedBitSetForPg<128, CObjectsSetPageAllocator>;

CSet::CMask maskOf(std::initializer_list<int> bits)
{
    CSet::CMask mask{};
    for (const int bit : bits)
        mask[bit / 8] |= static_cast<uint8_t>(1 << bit % 8);
    return mask;
}

TEST(PagedBitSet, FindsTheNextBitOfAPageAcrossItsBytes)
{
    const CSet::CMask mask = maskOf({0, 7, 8, 70, 127});
    const std::pair<int, int> cases[] = {
        {-1, 0}, {0, 7}, {6, 7}, {7, 8}, {8, 70}, {9, 70}, {70, 127}, {126, 127}, {127, -1}, {200, -1}};
    for (const auto& [after, next] : cases)
        EXPECT_EQ(CSet::FindNextInPage(mask, after), next) << "after " << after;
    EXPECT_EQ(CSet::FindNextInPage(maskOf({}), -1), -1);
    EXPECT_EQ(PagedBitSetPrivate::LowestSetBitTable[0], 8);
    EXPECT_EQ(PagedBitSetPrivate::LowestSetBitTable[0x60], 5);
}

TEST(PagedBitSet, APageOfOneMemberEndsTheWalk)
{
    CSet set;
    EXPECT_EQ(set.First(), -1);
    EXPECT_EQ(set.Next(-1), -1);
    set.Add(384);
    EXPECT_EQ(set.First(), 384);
    EXPECT_EQ(set.Next(384), -1);
    EXPECT_EQ(set.Next(0), 384);
    EXPECT_EQ(set.Size(), 1);
}

// Members come in any order; walks go upward from the last member, as the cursor expects, or from anywhere.
TEST(PagedBitSet, AgreesWithAnOrderedSet)
{
    std::mt19937 random(3);
    for (int round = 0; round < 50; ++round) {
        CSet set;
        std::set<int> expected;
        const int spread = round % 2 == 0 ? 300 : 20000;
        for (int count = static_cast<int>(random() % 200); count > 0; --count) {
            const int index = static_cast<int>(random() % spread);
            set.Add(index);
            expected.insert(index);
        }
        ASSERT_EQ(std::vector<int>(set.begin(), set.end()), std::vector<int>(expected.begin(), expected.end()));
        ASSERT_EQ(set.Size(), std::ssize(expected));
        for (int probe = 0; probe < 100; ++probe) {
            const int after = static_cast<int>(random() % (spread + 10)) - 1;
            const auto next = expected.upper_bound(after);
            ASSERT_EQ(set.Next(after), next != expected.end() ? *next : -1) << "after " << after;
        }

        CSet moved(std::move(set));
        ASSERT_EQ(moved.Size(), std::ssize(expected));
        ASSERT_TRUE(set.IsEmpty());
    }
}

// A query's set may be dropped on another thread than the one that made it, as results are handed over: here two
// threads at once drop sets made on this one and make their own, which outlive them and are dropped here.
TEST(PagedBitSet, SetsMayBeFreedOnAnotherThread)
{
    constexpr int SetCount = 100, Spread = 2000, Step = 97;
    const auto makeSets = [] {
        std::vector<CSet> sets(SetCount);
        for (int i = 0; i < SetCount; ++i) {
            for (int index = i; index < Spread; index += Step)
                sets[i].Add(index);
        }
        return sets;
    };
    std::vector<CSet> first = makeSets();
    std::vector<CSet> second = makeSets();
    const auto remake = [&](std::vector<CSet>& sets) {
        sets.clear();
        sets = makeSets();
    };
    std::thread one(remake, std::ref(first));
    std::thread other(remake, std::ref(second));
    one.join();
    other.join();
    for (const std::vector<CSet>* sets : {&first, &second}) {
        for (int i = 0; i < SetCount; ++i)
            ASSERT_EQ((*sets)[i].Size(), (Spread - i + Step - 1) / Step) << "set " << i;
    }
}

} // namespace
} // namespace Pagora
