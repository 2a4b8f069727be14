/*
 * Checks that sorting by position gives the same order for a linked list and for an array of
 * pointers to its nodes, and that ties left by the chosen rule keep their former order. Each case
 * spells the expected order as a string of item names.
 */
#include "Toolset/Structures/PositionSort.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

struct CItem : Korv::CListNode<CItem> {
    char Name;
    CSRect Place;

    CItem(char name, CSRect place) : Name(name), Place(place) {}
    const CSRect& Rect() const { return Place; }
};

TEST(PositionSort, ListsAndArraysKeepTheOrderOfTies)
{
    // By top edge c (-5) comes first and e last, while a, b and d tie at 10. The other edge, left,
    // puts b and d (20) before a (50). With the whole rectangle, sorting by top puts b before d by
    // bottom, 20 < 25, but sorting by left puts d before b by right, 30 < 40.
    const std::tuple<TSortEdge, TTieBreak, std::string> cases[] = {
        {TSortEdge::Top, TTieBreak::None, "cabde"},
        {TSortEdge::Top, TTieBreak::OtherEdge, "cbdae"},
        {TSortEdge::Top, TTieBreak::WholeRect, "cbdae"},
        {TSortEdge::Left, TTieBreak::None, "ebdac"},
        {TSortEdge::Left, TTieBreak::OtherEdge, "ebdca"},
        {TSortEdge::Left, TTieBreak::WholeRect, "edbca"},
    };
    for (const auto& [edge, tieBreak, expected] : cases) {
        Korv::CList<CItem> list;
        std::vector pointers{list.AddLast(new CItem('a', {50, 10, 60, 20})),
            list.AddLast(new CItem('b', {20, 10, 40, 20})), list.AddLast(new CItem('c', {50, -5, 60, 20})),
            list.AddLast(new CItem('d', {20, 10, 30, 25})),
            // At the ends of the coordinates' range.
            list.AddLast(new CItem('e', {INT16_MIN, INT16_MAX, INT16_MAX, INT16_MAX}))};
        SortByPosition(list, edge, tieBreak);
        SortByPosition(pointers, edge, tieBreak);

        std::string names;
        for (const CItem& item : list) {
            // One letter is added per item, so the length of names is the index of the current
            // one.
            EXPECT_EQ(&item, pointers[names.size()]);
            names += item.Name;
        }
        EXPECT_EQ(names, expected);
    }
}

} // namespace
} // namespace Pagora
