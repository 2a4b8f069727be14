/*
 * Replaces a list of rectangles by the bounding rectangles of groups that cover them densely
 * enough. MergeRects wraps the distinct non-empty inputs in objects, has the container link those
 * close together, and lets the builder merge them by the calculator's quality. What remains in the
 * container then overwrites the list.
 */
#include "Toolset/Merging/RectsMergerByCoverageRatio.h"

#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Merging/BestFoundBuilder.h"
#include "Toolset/Merging/MapMergeableObjectsContainer.h"

#include <array>
#include <set>

namespace Pagora::RectsMergerByCoverageRatio {

namespace {

// So large that all but the thinnest rectangles look for neighbours across the whole gap.
constexpr int ReachToSizeRatio = 100;

// One given rectangle, or the union of several.
class CUnitedRect : public CRectangularObject {
public:
    explicit CUnitedRect(const CSRect& rect) : CRectangularObject(rect) {}
};

class CUnitedRectCreator : public IMergedObjectCreator<CUnitedRect> {
public:
    Korv::CPtr<CUnitedRect> CreateMergedObject(const CUnitedRect& first, const CUnitedRect& second) override
    {
        return Korv::MakeObject<CUnitedRect>(first.Rect() | second.Rect());
    }
};

// The share of their bounding rectangle that the two cover.
class CMergeQualityCalculator : public IMergeQualityCalculator<CUnitedRect> {
public:
    CQuality CalculateQuality(const CUnitedRect& first, const CUnitedRect& second, CQuality /*minQuality*/) override
    {
        const CSRect a = first.Rect();
        const CSRect b = second.Rect();
        // The overlap is counted once: 10x10 squares at (0,0) and (5,5) cover 175 of 225, about
        // 0.78. A united rectangle counts as wholly covered, gaps included.
        return CQuality::FromRatio(a.Area() + b.Area() - (a & b).Area(), (a | b).Area());
    }
};

void addDistinctRects(const std::vector<Korv::CRect>& rects, CMapMergeableObjectsContainer<CUnitedRect>& container)
{
    std::set<std::array<int, 4>> seen;
    for (const Korv::CRect& rect : rects) {
        // Skipping empty rectangles keeps the bounding area, the divisor of the quality, above
        // zero.
        if (!rect.IsEmpty() && seen.insert({rect.Left, rect.Top, rect.Right, rect.Bottom}).second)
            container.AddObject(Korv::MakeObject<CUnitedRect>(CSRect(rect)));
    }
}

} // namespace

void MergeRects(float minCoverageRatio, int maxGap, std::vector<Korv::CRect>& rects)
{
    if (rects.empty())
        return;
    Korv::Assert(maxGap >= 0 && 0 <= minCoverageRatio && minCoverageRatio <= 1);

    CUnitedRectCreator creator;
    // With maxGap 500, a width of 3 reaches 300 pixels sideways, and 5 or more the full 500.
    CMapMergeableObjectsContainer<CUnitedRect> container(
        creator, CMergeableNeighbourhoodParams({.Factor = ReachToSizeRatio, .Min = 0, .Max = maxGap}));
    addDistinctRects(rects, container);
    container.FindAllNeighbours();

    CMergeQualityCalculator calculator;
    CBestFoundBuilder<CUnitedRect>(calculator, CQuality::FromFraction(minCoverageRatio)).Build(container);

    rects.clear();
    // Merged objects enter the container last, so the result need not follow the input order.
    for (const Korv::CPtr<CUnitedRect>& united : container.GetObjects()) {
        Korv::Assert(!united->Rect().IsEmpty());
        rects.push_back(united->Rect().ToRect());
    }
}

} // namespace Pagora::RectsMergerByCoverageRatio
