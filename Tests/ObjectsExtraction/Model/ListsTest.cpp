/*
 * Checks what happens to word, line and leader nodes when they are merged, copied, filtered and
 * moved from the lists of a call into lasting collections. Most tests build nodes from plain
 * rectangles, apply one operation and compare the rectangles that remain. The recurring question
 * is what a result takes over from its sources and whether the sources stay as they were.
 */
#include "ObjectsExtraction/Src/Model/Pools.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/TestObjects.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using namespace Testing;
using enum TOrientation;
using CRects = std::vector<CSRect>;

class Lists : public ::testing::Test {
protected:
    CInMemoryXPageContent content;
    // Declared after the content, so it is destroyed before the content that owns the run it
    // describes.
    CXTextRunInfos runs;

    Lists() { CreateXTextRunObjectInfo(runs, content.AddTextRun(u"word", {0, 0, 40, 10}), 0, 3); }

    static auto wordNode(const CSRect& rect)
    {
        return CreateWordFragmentNodeFromComponent(*MakeComponent(rect), Horizontal);
    }
};

TEST_F(Lists, MergedWordHasEverythingOfBoth)
{
    const auto target = wordNode({0, 0, 10, 10});
    target->IsClassified = true;
    const auto source = wordNode({20, 0, 25, 30});
    // Two pieces of 25 each inside a rectangle of 5 by 30. A merge that used the rectangle in
    // place of the region would fill the space between them.
    source->Object().SetRegion(MakeRegion({{20, 0, 25, 5}, {20, 25, 25, 30}}));
    source->Object().SetXInfo(CreateXObjectInfo(runs));

    MergeWordFragments(*target, *source);
    MergeWordFragments(*target, *wordNode({30, 0, 32, 2}));

    const CWordFragment& merged = target->Object();
    EXPECT_EQ(merged.Rect(), CSRect(0, 0, 32, 30));
    EXPECT_TRUE(
        merged.GetRegion()->IsEqual(*MakeRegion({{0, 0, 10, 10}, {20, 0, 25, 5}, {20, 25, 25, 30}, {30, 0, 32, 2}})));
    // The merge adds up and takes maxima over the three component boxes: area 100 + 150 + 4 = 254,
    // heights 10 + 30 + 2 = 42, widths 10 + 5 + 2 = 17, then the greatest width 10 and height 30.
    // The source counts with its full 150, although its region covers only 50.
    EXPECT_EQ(merged.Properties(), CRasterProperties(254, 0, 42, 17, 10, 30));
    EXPECT_EQ(RectsOf(merged.Components()), CRects({{0, 0, 10, 10}, {20, 0, 25, 30}, {30, 0, 32, 2}}));
    EXPECT_EQ(merged.XObjectsOf<CXTextRunObjectInfo>(), std::vector{runs[0].Get()});
    // The mark set on the target at the start does not outlive a merge, since the word is no
    // longer the one that was classified.
    EXPECT_FALSE(target->IsClassified);
    EXPECT_EQ(source->Object().GetRegion()->GetArea(), 50);
}

TEST_F(Lists, MergeRaisesTheTextQualityOnlyWhenBothAreKnown)
{
    // Target, source and expected result, with -1024 for an unknown quality. A known source does
    // not make an unknown target known, and an unknown source does not lower a known target.
    const int cases[][3] = {{100, 900, 900}, {900, 100, 900}, {100, -1024, 100}, {-1024, 900, -1024}};
    for (const auto& [targetQuality, sourceQuality, expected] : cases) {
        CWordFragmentListNode target(MakeWord({}, CQuality(targetQuality)));
        CWordFragmentListNode source(MakeWord({5, 5, 9, 9}, CQuality(sourceQuality)));
        source->SetPunctuationQuality(BestQuality);
        MergeWordFragments(target, source);
        EXPECT_EQ(target->TextQuality(), expected);
        EXPECT_EQ(target->PunctuationQuality(), WorstQuality);
        // The target started with an empty rectangle, so the union is the source's rectangle, and
        // no separate region is kept for it.
        EXPECT_EQ(target.Rect(), source.Rect());
        EXPECT_EQ(target->OwnRegion(), nullptr);
    }
}

TEST_F(Lists, CopyOfAWordGrowsWithoutTheOriginal)
{
    const auto original = MakeWord({0, 0, 10, 40}, HalfQuality, Vertical);
    original->SetInverted(true);
    original->SetSignature(true);
    original->SetBaseLine(8);
    original->SetXInfo(CreateXObjectInfo(runs));

    const auto node = CopyWordFragmentNode(*original);
    const CWordFragment& copy = node->Object();
    // The copy counts as classified and keeps its direction, inversion and text quality, but it
    // starts without the signature mark and the base line.
    EXPECT_TRUE(node->IsClassified && copy.IsInverted() && copy.IsVertical());
    EXPECT_EQ(copy.TextQuality(), HalfQuality);
    EXPECT_FALSE(copy.IsSignature());
    EXPECT_EQ(copy.BaseLine(), NoTextLine);

    // The merge adds components and text infos to the copy. The original must still have one of
    // each, so the copy cannot share its lists.
    MergeWordFragments(*node, *CopyWordFragmentNode(*original));
    EXPECT_EQ(original->Components().size(), 1u);
    EXPECT_EQ(original->XInfo()->Objects().size(), 1u);
}

TEST_F(Lists, RegionFiltersTestTheExactShape)
{
    // The region tested is 0 to 10 both ways. The typed word has text but no raster component, so
    // RemoveRasterInside spares it. The outside word begins at 10, the exclusive edge, and so has
    // no part in the region. The rectangle of the around word overlaps the region, but the L-shape
    // it is given below does not, so it is treated as outside.
    const CSRect inside(1, 1, 5, 5), typed(1, 6, 5, 9), crossing(8, 0, 15, 5), outside(10, 0, 15, 5),
        around(5, 5, 20, 20);
    const std::pair<TRegionFilter, CRects> cases[] = {{TRegionFilter::RemoveInside, {crossing, outside, around}},
        {TRegionFilter::RemoveRasterInside, {typed, crossing, outside, around}},
        {TRegionFilter::RemoveOutside, {inside, typed, crossing}}};
    for (const auto& [filter, expected] : cases) {
        CWordFragmentsList list;
        list.AddLast(wordNode(inside));
        list.AddLast(CreateWordFragmentNodeForXObjects(typed, Horizontal, false, runs));
        list.AddLast(wordNode(crossing));
        list.AddLast(wordNode(outside));
        list.AddLast(wordNode(around))->Object().SetRegion(MakeRegion({{15, 5, 20, 20}, {5, 15, 20, 20}}));
        RemoveWordFragmentsByRegion(*MakeRegion({{0, 0, 10, 10}}), filter, list);
        EXPECT_EQ(RectsOf(list), expected);
    }
}

TEST_F(Lists, WordGoesOnlyWithAllOfItsComponents)
{
    CWordFragmentsList list;
    const CRasterComponent& removed = *list.AddLast(wordNode({0, 0, 1, 1}))->Object().Components()[0];
    // This word has a component of its own besides the removed one, so it stays. The next has no
    // components at all and must stay too, which a bare test that none are left would get wrong.
    AddRasterComponentInfo(*list.AddLast(wordNode({0, 0, 2, 2})), removed);
    list.AddLast(CreateWordFragmentNodeFromRect({0, 0, 3, 3}, Horizontal, false));
    Korv::CHashSet<const CRasterComponent*> components;
    components.Add(&removed);

    RemoveWordFragmentsOfComponents(components, list);
    EXPECT_EQ(RectsOf(list), CRects({{0, 0, 2, 2}, {0, 0, 3, 3}}));
}

TEST_F(Lists, AbsorbedLineAbsorbsNothing)
{
    CLineFragmentsList lines;
    const auto add = [&](int left) {
        return lines.AddLast(CreateLineFragmentNode(*MakeWord({left, 0, left + 10, 10})));
    };
    CLineFragmentListNode* const a = add(0);
    CLineFragmentListNode* const b = add(20);
    CLineFragmentListNode* const c = add(40);

    // The first pair puts b into a, so the second pair names a line that is no longer there to
    // absorb anything. It is passed over, and c stays in the list.
    MergeLineFragmentPairs(std::vector<CLineFragmentsPair>{{a, b}, {b, c}});
    EXPECT_EQ(RectsOf(lines), CRects({{0, 0, 30, 10}, {40, 0, 50, 10}}));
    EXPECT_EQ(a->Object().WordCount(), 2);
}

TEST_F(Lists, StoredObjectsKeepNothingOnTheHeapOfTheCall)
{
    const CPageObjectPools objectPools;
    Korv::CHeapManager callHeap;
    callHeap.Create();
    CWordFragments words;
    CDottedSeparators leaders;
    {
        // The node pools end with this block, while the object pools outside it live on for the
        // stored words and leaders. The lists are declared after the node pools and so go before
        // them.
        const CListNodePools nodePools;
        const Korv::CMemoryManagerSwitcher inCall(callHeap);
        CWordFragmentsList wordList;
        CWordFragment& word = wordList.AddLast(wordNode({0, 0, 9, 9}))->Object();
        word.SetRegion(MakeRegion({{0, 0, 9, 2}, {0, 0, 2, 9}}));
        word.SetXInfo(CreateXObjectInfo(runs));
        CDottedSeparatorsList leaderList;
        leaderList.AddLast(CreateEmptyDottedSeparatorNode(Vertical))
            ->Object()
            .SetDots(ContainerOf(MakeComponent, {{0, 0, 2, 2}}));

        // Ends the use of the call's heap for new blocks, so that whatever AddFromList allocates
        // for the stored objects lands elsewhere. It must stand before the two calls.
        const Korv::CMemoryManagerSwitcher forResults;
        words.AddFromList(wordList);
        leaders.AddFromList(leaderList);
        EXPECT_TRUE(wordList.IsEmpty());
    }
    // A region, text info or dot left on the heap of the call would show here as a live block. The
    // reference count of 1 says that the collection alone still holds the word.
    EXPECT_EQ(callHeap.LiveBlockCount(), 0u);
    EXPECT_EQ(words.GetAt(0)->RefCount(), 1);
    // Two strips of 18 that share a corner of 4, so 18 + 18 - 4 = 32: the exact shape has come
    // along and not just the rectangle of 81.
    EXPECT_EQ(words.GetAt(0)->GetRegion()->GetArea(), 32);
    EXPECT_EQ(leaders.GetAt(0)->Dots()->Size(), 1);
}

} // namespace
} // namespace Pagora
