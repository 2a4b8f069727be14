/*
 * Checks that iterators over arrays, lists and hash sets give the same sequence through one common
 * interface, forward and, for arrays and lists, backward. The drain helper runs each iterator to
 * its end, so its walk is shared by all these cases. The helpers that collect element pointers are
 * checked for order, addresses and capacity.
 */
#include "Toolset/Structures/ContainerIterator.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

struct CNumber : Korv::CListNode<CNumber> {
    int Value;
    explicit CNumber(int value) : Value(value) {}
    // Lets drain gather list nodes into a vector of int, as it does plain numbers.
    operator int() const { return Value; }
};

// Get returning null marks the end; a further Next must then throw rather than run on.
template<class T>
std::vector<int> drain(IIteratorBase<T>&& iterator)
{
    std::vector<int> values;
    for (; iterator.Get() != nullptr; iterator.Next())
        values.push_back(iterator.GetChecked());
    EXPECT_THROW(iterator.Next(), Korv::CInternalError);
    return values;
}

TEST(ContainerIterator, WalksEveryKindOfContainer)
{
    const std::vector forward{3, 1, 2};
    const std::vector backward{2, 1, 3};
    Korv::CList<CNumber> list;
    Korv::CHashSet<int> set;
    for (const int value : forward) {
        list.AddLast(new CNumber(value));
        set.Add(value);
    }
    EXPECT_EQ(drain(CArrayConstIterator<int>(forward)), forward);
    EXPECT_EQ(drain(CArrayConstIterator<int>(forward, TIterationOrder::Backward)), backward);
    EXPECT_EQ(drain(CListIterator(list)), forward);
    EXPECT_EQ(drain(CListIterator(list, TIterationOrder::Backward)), backward);
    // The set is expected to give its elements in the order they were added, not in hash order.
    EXPECT_EQ(drain(CHashTableConstIterator(set)), forward);
    EXPECT_EQ(CollectElementPointers(forward), (std::vector{&forward[0], &forward[1], &forward[2]}));
}

TEST(ContainerIterator, CopyArrayAndCollectPointersKeepsBothOrders)
{
    struct CBase {
        int Id = 0;
    };
    struct CDerived : CBase {
        int Extra = 0;
    };
    // CDerived is larger than CBase, so the collected base pointers must advance by whole derived
    // objects.
    const std::vector<CDerived> objects(20);
    const std::vector<char> records{'c', 'a', 'b'};
    std::pair<std::vector<const CBase*>, std::vector<char>> pair;
    CopyArrayAndCollectPointers(pair, objects, records);
    ASSERT_EQ(pair.first.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(pair.first[i], &objects[i]);
    EXPECT_EQ(pair.second, records);
    // Capacity grows 8, 16, 24, so twenty pointers end at 24.
    EXPECT_EQ(pair.first.capacity(), 24u) << "eight places at a time, then half as many again";
}

} // namespace
} // namespace Pagora
