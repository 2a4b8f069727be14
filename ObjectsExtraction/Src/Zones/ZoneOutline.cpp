/*
 * Counts the bays in the outline of a region. The rectangles of the region are turned into
 * stretches along one side, each with a depth, and the stretches into a profile without overlaps,
 * in which a bay is a stretch deeper than both its neighbours. Only left and right sides are
 * handled directly; transposed rectangles bring the top and bottom through the same code.
 */
#include "ObjectsExtraction/Src/Zones/ZoneOutline.h"

#include "Inc/Interval.h"

#include <algorithm>

namespace Pagora {
namespace {

// A straight stretch of one side of a region.
struct CStretch {
    CInterval Span;
    // Grows toward the inside of the region.
    int Depth = 0;
};

using CSideProfile = std::vector<CStretch>;

// The side as it is seen from outside: of two stretches that follow each other, the outer one hides the inner.
CSideProfile buildSideProfile(CSideProfile stretches)
{
    // The cutting below compares neighbours only, so it relies on this order.
    std::stable_sort(stretches.begin(), stretches.end(),
        [](const CStretch& a, const CStretch& b) { return a.Span.Begin < b.Span.Begin; });
    for (size_t i = 1; i < stretches.size(); ++i) {
        CStretch& previous = stretches[i - 1];
        CStretch& current = stretches[i];
        if (current.Span.Begin >= previous.Span.End)
            continue;
        // With depth 5 over 0 to 10 and depth 2 over 6 to 20, the outer second one cuts the first
        // down to 0 to 6. Equal depths may overlap, as they are joined below.
        if (current.Depth < previous.Depth)
            previous.Span.End = current.Span.Begin;
        else if (current.Depth > previous.Depth)
            current.Span.Begin = previous.Span.End;
    }

    CSideProfile profile;
    for (const CStretch& stretch : stretches) {
        // A stretch that was hidden whole has no length left and drops out.
        if (stretch.Span.IsEmpty())
            continue;
        if (!profile.empty() && profile.back().Depth == stretch.Depth)
            profile.back().Span.End = stretch.Span.End;
        else
            profile.push_back(stretch);
    }
    return profile;
}

void flattenLowSpikes(CSideProfile& profile, int minHeight)
{
    // The signed size matters: an empty profile starts at -2 and does not enter the loop. The two
    // end stretches are left as they are.
    for (auto i = std::ssize(profile) - 2; i >= 1; --i) {
        // Positive where the stretch juts outward past both neighbours. Depths 8, 6, 9 give 2, so
        // with a minimum of 3 the 6 becomes 8.
        const int height = std::min(profile[i - 1].Depth, profile[i + 1].Depth) - profile[i].Depth;
        if (0 < height && height < minHeight)
            profile[i].Depth += height;
    }
}

int countNotches(CSideProfile stretches, int minSize)
{
    CSideProfile profile = buildSideProfile(std::move(stretches));
    flattenLowSpikes(profile, minSize);

    int count = 0;
    for (size_t i = 1; i + 1 < profile.size(); ++i) {
        // Measured from the deeper neighbour, the lower wall of the bay. Depths 0, 9, 4 give 5,
        // which counts for a minimum of 4 but not of 5.
        const int depth = profile[i].Depth - std::max(profile[i - 1].Depth, profile[i + 1].Depth);
        count += profile[i].Span.Length() >= minSize && depth > minSize;
    }
    return count;
}

// Those of the left and of the right side.
int countSideNotches(std::span<const Korv::CRect> rects, int minSize)
{
    CSideProfile left;
    CSideProfile right;
    for (const Korv::CRect& rect : rects) {
        left.push_back({{rect.Top, rect.Bottom}, rect.Left});
        // Negated, so that on the right side, too, depth grows toward the inside.
        right.push_back({{rect.Top, rect.Bottom}, -rect.Right});
    }
    return countNotches(std::move(left), minSize) + countNotches(std::move(right), minSize);
}

} // namespace

int CountOutlineNotches(const Image::IRegion& region, int minSize)
{
    std::vector<Korv::CRect> rects = region.GetRects();
    const int sideNotches = countSideNotches(rects, minSize);
    for (Korv::CRect& rect : rects)
        rect = rect.Transposed();
    return sideNotches + countSideNotches(rects, minSize);
}

} // namespace Pagora
