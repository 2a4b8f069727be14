#include "Toolset/Merging/ReachFilteredObjectBuilder.h"
#include "Toolset/Structures/PositionSort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace Pagora {
namespace {

// Its name tells in which order it was merged: "((ab)c)".
struct CPiece : Korv::CListNode<CPiece> {
    CSRect Place;
    std::string Name;

    CPiece(const CSRect& place, std::string name) : Place(place), Name(std::move(name)) {}
    const CSRect& Rect() const { return Place; }
};

using CPieces = Korv::CList<CPiece>;

// Which of the two pieces sets the widest gap: the thinner, as for letters in a word, or the thicker, as for lines.
enum class TGapRule { ByThinner, ByThicker };

// Joins pieces that overlap across and stand closer along than a third of the thinner or the thicker one, with the same
// scans as the words of a page.
class CPiecesBuilder final : public CReachFilteredObjectBuilder<CPiece, CPieces> {
public:
    CPiecesBuilder(TOrientation orientation, TGapRule rule) :
        CReachFilteredObjectBuilder(orientation), orientation(orientation), rule(rule)
    {}

private:
    TOrientation orientation;
    TGapRule rule;

    CInterval across(const CPiece& piece) const { return piece.Rect().Across(orientation); }
    int thickness(const CPiece& piece) const { return across(piece).Length(); }

    void PrepareObjects(CPieces& pieces) override { SortListByPosition(pieces, StartEdge(Across(orientation))); }
    // Some pieces are only ever absorbed.
    bool IsMergeCandidate(const CPiece& piece) const override { return piece.Name.front() != '-'; }

    int64_t ForwardKey(const CPiece& next) const override { return 2 * across(next).Begin; }
    int64_t ForwardBound(const CPiece& current) const override { return across(current).Begin + across(current).End; }
    int64_t BackwardKey(const CPiece& previous) const override { return across(previous).End; }
    int64_t BackwardBound(const CPiece& current) const override { return across(current).Begin; }
    int MergeReach(const CPiece& piece) const override { return thickness(piece) / 3; }

    bool TryMerge(CPiece*& current, CPiece& other) override
    {
        const int gap = -SignedOverlap(current->Rect().Along(orientation), other.Rect().Along(orientation));
        const auto [thinner, thicker] = std::minmax({thickness(*current), thickness(other)});
        if (3 * gap > (rule == TGapRule::ByThinner ? thinner : thicker)
            || Overlap(across(*current), across(other)) == 0)
            return false;
        if (across(other).Begin < across(*current).Begin)
            other.List()->InsertBefore(&other, current);
        current->Place = current->Rect() | other.Rect();
        current->Name = "(" + current->Name + other.Name + ")";
        other.Detach();
        return true;
    }
};

// Rows of letters of mixed heights, with dots above them that end backward scans early, a few tall strokes that
// reach into the next rows, and a few long rules under them, which reach along farther than any letter.
std::vector<CSRect> pickPage(std::mt19937& random, int rowCount, int rowLength)
{
    std::vector<CSRect> rects;
    for (int row = 0; row < rowCount; ++row) {
        const int baseLine = 40 + 50 * row + static_cast<int>(random() % 5);
        for (int x = 10; x < rowLength;) {
            const int height = 10 + static_cast<int>(random() % 25), width = 3 + static_cast<int>(random() % 20);
            rects.emplace_back(x, baseLine - height, x + width, baseLine + static_cast<int>(random() % 3));
            if (random() % 6 == 0)
                rects.emplace_back(x + 1, baseLine - height - 8, x + 4, baseLine - height - 4);
            if (random() % 40 == 0)
                rects.emplace_back(x, baseLine - 20, x + 3, baseLine + 90);
            if (random() % 60 == 0)
                rects.emplace_back(x - 200, baseLine + 1, x + 100 + static_cast<int>(random() % 400), baseLine + 3);
            x += width + static_cast<int>(random() % 12);
        }
    }
    std::ranges::shuffle(rects, random);
    return rects;
}

using CNamedRects = std::vector<std::pair<CSRect, std::string>>;

CNamedRects build(const CNamedRects& input, TOrientation orientation, TGapRule rule, bool isIndexed)
{
    CPieces pieces;
    for (const auto& [rect, name] : input)
        pieces.AddLast(new CPiece(rect, name));
    CPiecesBuilder builder(orientation, rule);
    if (isIndexed)
        builder.Build(pieces);
    else
        builder.CAbstractObjectBuilder::Build(pieces);
    CNamedRects results;
    for (const CPiece& piece : pieces)
        results.emplace_back(piece.Rect(), piece.Name);
    return results;
}

// Every ninth piece is only ever absorbed.
CNamedRects build(const std::vector<CSRect>& rects, TOrientation orientation, TGapRule rule, bool isIndexed)
{
    CNamedRects input;
    for (const CSRect& rect : rects)
        input.emplace_back(rect, (input.size() % 9 == 0 ? "-" : "") + std::to_string(input.size()));
    return build(input, orientation, rule, isIndexed);
}

// Along and across the rows, so that both a row and a column of rows fall in the range of a scan.
TEST(ReachFilteredObjectBuilder, MergesAsTheFullScansDoInTheSameOrder)
{
    std::mt19937 random(7);
    size_t pieceCount = 0, resultCount = 0;
    for (int page = 0; page < 30; ++page) {
        const std::vector<CSRect> rows = pickPage(random, 1 + page % 6, 100 + 40 * page);
        std::vector<CSRect> columns;
        std::ranges::transform(rows, std::back_inserter(columns), &CSRect::Transposed);
        for (const TOrientation orientation : BothOrientations) {
            for (const std::vector<CSRect>* rects : {&rows, &std::as_const(columns)}) {
                for (const TGapRule rule : {TGapRule::ByThinner, TGapRule::ByThicker}) {
                    const auto expected = build(*rects, orientation, rule, false);
                    EXPECT_EQ(build(*rects, orientation, rule, true), expected) << "page " << page;
                    pieceCount += rects->size();
                    resultCount += expected.size();
                }
            }
        }
    }
    EXPECT_LT(resultCount, pieceCount * 3 / 4);
}

// The buckets begin where the farthest reach begins, so a lone dot far off moves every bucket edge; a page narrower
// than a bucket has only one, which the pieces outgrow as they merge.
TEST(ReachFilteredObjectBuilder, MergesAsTheFullScansDoWhereverTheBucketsFall)
{
    std::mt19937 random(11);
    for (int offset = 0; offset < 40; ++offset) {
        std::vector<CSRect> rects = pickPage(random, 2, 400);
        for (CSRect& rect : rects)
            rect = rect.Shifted(-20000, -300);
        rects.emplace_back(-20300 - offset, 900, -20299 - offset, 901);
        std::vector<CSRect> narrow;
        for (int piece = 0; piece < 30; ++piece) {
            const int x = static_cast<int>(random() % 3) - 5, y = static_cast<int>(random() % 40) - 20;
            narrow.emplace_back(x, y, x + 1 + static_cast<int>(random() % 2), y + 1 + static_cast<int>(random() % 5));
        }
        for (const TOrientation orientation : BothOrientations) {
            for (const std::vector<CSRect>* page : {&std::as_const(rects), &std::as_const(narrow)}) {
                for (const TGapRule rule : {TGapRule::ByThinner, TGapRule::ByThicker}) {
                    EXPECT_EQ(build(*page, orientation, rule, true), build(*page, orientation, rule, false))
                        << "offset " << offset;
                }
            }
        }
    }
}

// Pieces level with the one that takes them, and before it in the list, so that it stays in place, each of which it
// can take only once it has taken the one further on in the list and grown: the second backward scan takes one that
// the first passed by, and must then go on past the merge that ended the first. Far specks, much thinner than the
// others, make the buckets so narrow that the grown piece's scans read the slots plainly.
TEST(ReachFilteredObjectBuilder, ScansBackwardPastAnEarlierMergeOnceThePieceHasGrown)
{
    const CNamedRects row = {
        {{20, 10, 50, 190}, "-z"}, {{100, 10, 195, 100}, "-x"}, {{150, 10, 185, 190}, "-y"}, {{200, 10, 230, 40}, "c"}};
    CNamedRects speckled = row;
    for (int x = 0; x < 60; x += 3)
        speckled.emplace_back(CSRect(x, 500, x + 1, 501), "-");
    for (const TOrientation orientation : BothOrientations) {
        for (const CNamedRects* page : {&row, &std::as_const(speckled)}) {
            CNamedRects rects = *page;
            if (orientation == TOrientation::Vertical) {
                for (auto& [rect, name] : rects)
                    rect = rect.Transposed();
            }
            const CNamedRects merged = build(rects, orientation, TGapRule::ByThinner, true);
            EXPECT_EQ(merged, build(rects, orientation, TGapRule::ByThinner, false));
            EXPECT_EQ(merged.front().second, "(((c-x)-y)-z)");
        }
    }
}

TEST(ReachFilteredObjectBuilder, LeavesAnEmptyListEmpty)
{
    CPieces pieces;
    CPiecesBuilder(TOrientation::Horizontal, TGapRule::ByThinner).Build(pieces);
    EXPECT_TRUE(pieces.IsEmpty());
}

} // namespace
} // namespace Pagora
