/*
 * Exercises a linked list, a map and a set that keep insertion order, bit sets, and a vector that
 * holds a few elements in place. The tests run short sequences of changes and compare the contents
 * with worked results. The vector tests also read shared_ptr counts, which reveal lost or doubled
 * owners.
 */
#include "Platform/Korv/BitSet.h"
#include "Platform/Korv/List.h"
#include "Platform/Korv/Map.h"
#include "Platform/Korv/SmallVector.h"

#include <memory>

#include <gmock/gmock.h>

namespace Korv {
namespace {

using testing::ElementsAre;

struct CNumber : CListNode<CNumber> {
    int Value;
    explicit CNumber(int value) : Value(value) {}
};

CList<CNumber> listOf(std::initializer_list<int> values)
{
    CList<CNumber> list;
    for (const int value : values)
        list.AddLast(std::make_unique<CNumber>(value));
    return list;
}

// Walks backward, so that both directions of the links are checked.
std::vector<int> valuesOf(const CList<CNumber>& list)
{
    std::vector<int> values;
    for (const CNumber* node = list.Last(); node != nullptr; node = node->Prev())
        values.insert(values.begin(), node->Value);
    EXPECT_EQ(std::distance(list.begin(), list.end()), list.Count());
    return values;
}

TEST(List, NodesMoveBetweenListsAndLeaveWhenDeleted)
{
    CList<CNumber> list = listOf({1, 2, 3});
    CList<CNumber> other = listOf({4, 5, 6});
    CNumber* two = list.First()->Next();

    // The last node of other is still linked there, and the insertion takes it out: list becomes
    // 1, 6, 2, 3. Deleting the first node unlinks it, and 3 then moves to the front of other,
    // which holds 3, 4, 5.
    list.InsertBefore(two, other.Last());
    delete list.First();
    other.AddFirst(list.Last()->Detach());
    EXPECT_THAT(valuesOf(list), ElementsAre(6, 2));
    // The node two belongs to list, so it cannot mark a place in other.
    EXPECT_THROW(other.InsertBefore(two, list.First()), CInternalError);

    // Append empties list and leaves 3, 4, 5, 6, 2 in other. MoveIf gives the odd 3 and 5 back to
    // list, and DeleteIf removes 4 and 6.
    other.Append(list);
    EXPECT_TRUE(list.IsEmpty() && other.Has(two));
    other.MoveIf(list, [](const CNumber& node) { return node.Value % 2 == 1; });
    other.DeleteIf([](const CNumber& node) { return node.Value > 2; });
    EXPECT_THAT(valuesOf(list), ElementsAre(3, 5));
    EXPECT_THAT(valuesOf(other), ElementsAre(2));
}

TEST(List, SortsStably)
{
    CList<CNumber> list = listOf({21, 12, 20, 11});
    // Compares only the tens, so 12 and 11 count as equal and must keep their order, as must 21
    // and 20.
    list.Sort([](const CNumber& a, const CNumber& b) { return a.Value / 10 < b.Value / 10; });
    EXPECT_THAT(valuesOf(list), ElementsAre(12, 11, 21, 20));
}

TEST(Map, KeepsTheOrderOfInsertion)
{
    CMultiMap<int, char> map;
    for (const int key : {7, 3, 9, 7})
        map.Add(key, static_cast<char>('a' + map.Size()));
    // Deleting 3 gives up its place, so setting it again puts it last. It counts as a key even
    // with no values.
    map.Delete(3);
    map.Set(3, {});
    std::vector<int> keys;
    for (const auto& [key, values] : map)
        keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre(7, 9, 3));
    EXPECT_THAT(map.Get(7), ElementsAre('a', 'd'));
    EXPECT_TRUE(map.Values(4).empty());
    EXPECT_THROW(map.Get(4), CInternalError);

    CHashSet<int> set;
    // The calls run from left to right, and the second Add(5) returns false because 5 is already
    // there.
    EXPECT_TRUE(set.Add(5) && set.Add(1) && !set.Add(5));
    EXPECT_THAT(std::vector(set.begin(), set.end()), ElementsAre(5, 1));
}

TEST(BitSet, IteratesUpwardAcrossWords)
{
    CBitSet<70> fixed = CBitSet<70>{69, 0, 32, 31, 5} - CBitSet<70>{5};
    EXPECT_THAT(std::vector(fixed.begin(), fixed.end()), ElementsAre(0, 31, 32, 69));
    // Asking about an index out of range gives false, while setting one throws; the dynamic set
    // grows instead.
    EXPECT_FALSE(fixed.Has(-1) || fixed.Has(1000));
    EXPECT_THROW(fixed.Set(70), CInternalError);

    CDynamicBitSet growing;
    growing.Set(1000);
    growing.Set(63);
    EXPECT_THAT(std::vector(growing.begin(), growing.end()), ElementsAre(63, 1000));
}

std::vector<int> valuesOf(const CSmallVector<std::shared_ptr<int>, 2>& handles)
{
    std::vector<int> values;
    for (const auto& handle : handles)
        values.push_back(*handle);
    return values;
}

// Handles that count their owners show whether the moves in and out of place leave one owner each.
TEST(SmallVector, KeepsOrderAndOwnersWhenItOutgrowsItsPlace)
{
    const auto one = std::make_shared<int>(1);
    CSmallVector<std::shared_ptr<int>, 2> handles;
    handles.push_back(one);
    handles.push_back(std::make_shared<int>(2));
    EXPECT_THAT(valuesOf(handles), ElementsAre(1, 2));
    // The argument is an element that the move to the heap takes away.
    handles.push_back(handles.front());
    EXPECT_THAT(valuesOf(handles), ElementsAre(1, 2, 1));
    // One owner is the local variable and two are elements; a higher count would mean that the
    // move to the heap left a copy behind.
    EXPECT_EQ(one.use_count(), 3);

    CSmallVector<std::shared_ptr<int>, 2> few;
    few.push_back(std::make_shared<int>(7));
    few.append(handles.begin(), handles.begin() + 1);
    EXPECT_THAT(valuesOf(few), ElementsAre(7, 1));
    few.append(handles.begin() + 1, handles.end());
    EXPECT_THAT(valuesOf(few), ElementsAre(7, 1, 2, 1));

    // One element fits in place and three do not, so copying and moving are checked for both kinds
    // of storage.
    for (const std::size_t start : {1, 3}) {
        CSmallVector<std::shared_ptr<int>, 2> source;
        source.append(few.begin(), few.begin() + start);
        const CSmallVector<std::shared_ptr<int>, 2> copy = source;
        const CSmallVector<std::shared_ptr<int>, 2> moved = std::move(source);
        EXPECT_EQ(valuesOf(copy), valuesOf(moved));
        EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move): the source is left empty.
    }
    few.clear();
    handles = {};
    EXPECT_EQ(one.use_count(), 1);

    CSmallVector<std::shared_ptr<int>, 2> reserved;
    reserved.push_back(one);
    reserved.reserve(5);
    reserved.push_back(one);
    EXPECT_THAT(valuesOf(reserved), ElementsAre(1, 1));
}

// A vector that has spilled keeps its heap block when it is cleared or assigned, and its own elements move when it
// makes room: each must still show the elements it was given.
TEST(SmallVector, HoldsWhatItIsGivenInEachState)
{
    const auto one = std::make_shared<int>(1);
    const auto two = std::make_shared<int>(2);
    const CSmallVector<std::shared_ptr<int>, 2> inPlace{one};
    CSmallVector<std::shared_ptr<int>, 2> spilled{one, two, one};
    spilled = inPlace;
    EXPECT_THAT(valuesOf(spilled), ElementsAre(1));
    spilled.clear();
    spilled = CSmallVector<std::shared_ptr<int>, 2>(inPlace);
    EXPECT_THAT(valuesOf(spilled), ElementsAre(1));

    CSmallVector<std::shared_ptr<int>, 2> growing{one, two};
    // The two elements fill the place, so the range points into storage that the vector must leave
    // while it still reads from it. The second append takes 2, 1, 2, from the second element on.
    growing.append(growing.begin(), growing.end());
    EXPECT_THAT(valuesOf(growing), ElementsAre(1, 2, 1, 2));
    growing.append(growing.begin() + 1, growing.end());
    EXPECT_THAT(valuesOf(growing), ElementsAre(1, 2, 1, 2, 2, 1, 2));
    CSmallVector<std::shared_ptr<int>, 2> staying{two};
    staying.append(staying.begin(), staying.end());
    EXPECT_THAT(valuesOf(staying), ElementsAre(2, 2));

    growing = {};
    spilled = {};
    staying.clear();
    // The owners left are the variable one and the element of inPlace; two has only its variable.
    EXPECT_EQ(one.use_count(), 2);
    EXPECT_EQ(two.use_count(), 1);
}

} // namespace
} // namespace Korv
