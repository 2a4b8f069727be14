/*
 * Sorts the fragments from the top and merges small neighbours pairwise. The range checks limit
 * which pairs are compared, and TryMerge decides by the gaps and by the size of the joined box.
 */
#include "ObjectsExtraction/Src/Text/LettersBuilder.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Text/WordFragmentsMerging.h"
#include "Toolset/Merging/AbstractObjectBuilder.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

constexpr CPoints LetterSizeLimit{10};
// At 72 dpi this is one pixel, and the subtraction in the constructor leaves 0. The floor of 1
// then still lets fragments with no gap pass the strict comparison.
constexpr CPoints LetterGapLimit{1};

} // namespace

class CLettersBuilder::CBuilder final : public CAbstractObjectBuilder<CWordFragmentListNode> {
public:
    explicit CBuilder(int resolution) :
        sizeLimit(LetterSizeLimit.ToPixels(resolution)), gapLimit(std::max(1, LetterGapLimit.ToPixels(resolution) - 1))
    {}

private:
    // Sizes and gaps stay below these.
    const int sizeLimit;
    const int gapLimit;

    void PrepareObjects(CWordFragmentsList& list) override { SortListByPosition(list, TSortEdge::Top); }

    bool IsMergeCandidate(const CWordFragmentListNode& node) const override
    {
        return node.Rect().LongerSide() < sizeLimit;
    }

    bool IsNextInRange(const CWordFragmentListNode& current, const CWordFragmentListNode& next) const override
    {
        // The list is sorted by top, so whatever follows a fragment that starts too far below
        // starts no higher.
        return next.Rect().Top - current.Rect().Bottom < gapLimit;
    }

    bool IsOverlapPossible(const CWordFragmentListNode& current, const CWordFragmentListNode& previous) const override
    {
        // A candidate is less than sizeLimit high, so one that starts this much higher ends too
        // far above to be joined.
        return current.Rect().Top - previous.Rect().Top < gapLimit + sizeLimit;
    }

    bool TryMerge(CWordFragmentListNode*& current, CWordFragmentListNode& other) override
    {
        const CSRect& a = current->Rect();
        const CSRect& b = other.Rect();
        // Testing the joined box keeps a chain of merges from growing past the size of a letter.
        if (Gap(a.Columns(), b.Columns()) >= gapLimit || Gap(a.Rows(), b.Rows()) >= gapLimit
            || (a | b).LongerSide() >= sizeLimit)
            return false;
        AbsorbKeepingOrder(*current, other, TOrientation::Horizontal);
        return true;
    }
};

void CLettersBuilder::Build(CWordFragmentsList& fragments) const
{
    CBuilder(resolution).Build(fragments);
}

} // namespace Pagora
