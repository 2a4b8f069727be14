#include "ObjectsExtraction/Barcodes/BarcodeClasses.h"

#include <algorithm>
#include <numeric>

namespace Pagora {

namespace {

// A group of classes decides the types when it holds more than this share of the scores.
constexpr double DecisiveGroupScore = 0.8;

struct CClassGroup {
    std::initializer_list<int> Classes;
    CBarcodeTypeSet Types;
};

// In the order in which they are tried.
const CClassGroup ClassGroups[] = {
    {{0, 6}, LinearClassTypes},
    {{1, 2, 4, 5}, MatrixClassTypes},
    {{3}, StackedClassTypes},
};

// The scores of the classes over the region. Only the first stroke of each of its rows counts, which is all of the
// row for the convex outlines of the network's components.
CBarcodeClassScores getClassScores(const CBarcodeSegmentation& segmentation, const Image::IRegion& region)
{
    const Korv::CRect bounds = region.GetBoundingRect();
    const int64_t area = region.GetArea();
    Korv::Assert(area >= 1);
    const Korv::CSize size = segmentation.Size();
    Korv::Assert(Korv::CRect(size).Contains(bounds));
    CBarcodeClassScores scores{};
    CRleLineBuffer buffer;
    for (int plane = 0; plane < BarcodeClassCount; ++plane) {
        const std::span<const float> values = segmentation.GetClassPlane(plane);
        double sum = 0;
        for (int y = bounds.Top; y < bounds.Bottom; ++y) {
            const CRleLine line = region.GetRleLine(y, buffer);
            if (line.IsEmpty())
                continue;
            const CRleStroke stroke = line.Front();
            const float* row = &values[static_cast<size_t>(y) * size.Width];
            sum = std::accumulate(row + stroke.Start, row + stroke.End, sum);
        }
        scores[ClassOfClassPlane[plane]] = sum / static_cast<double>(area);
    }
    return scores;
}

CBarcodeClassRanking rankClasses(const CBarcodeClassScores& scores)
{
    CBarcodeClassRanking ranking;
    std::iota(ranking.begin(), ranking.end(), 0);
    std::ranges::stable_sort(ranking, std::greater(), [&](int barcodeClass) { return scores[barcodeClass]; });
    return ranking;
}

} // namespace

void RankBarcodeClasses(const CBarcodeSegmentation& segmentation, CBarcodeHypotheses& hypotheses)
{
    Korv::Assert(segmentation.ClassCount() == BarcodeClassCount);
    for (CBarcodeHypothesis& hypothesis : hypotheses) {
        const CBarcodeClassScores scores = getClassScores(segmentation, *hypothesis.Region);
        hypothesis.ClassRanking = rankClasses(scores);
        hypothesis.Types = NarrowTypesByClassScores(scores, InitialHypothesisTypes);
    }
}

CBarcodeTypeSet NarrowTypesByClassScores(const CBarcodeClassScores& scores, const CBarcodeTypeSet& types)
{
    for (const CClassGroup& group : ClassGroups) {
        double groupScore = 0;
        for (const int barcodeClass : group.Classes) {
            Korv::Assert(0 <= barcodeClass && barcodeClass < BarcodeClassCount);
            groupScore += scores[barcodeClass];
        }
        if (groupScore > DecisiveGroupScore)
            return group.Types;
    }
    return types;
}

} // namespace Pagora
