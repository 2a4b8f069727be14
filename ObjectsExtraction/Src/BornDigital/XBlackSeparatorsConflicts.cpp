// The neighbour test of born-digital separators. Two close parallel hypotheses are the two edges of one thing, such as
// a frame drawn twice or a box, and neither is a rule of its own.
#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XSeparatorHypotheses.h"

#include <algorithm>

namespace Pagora {

namespace {

// A hypothesis with an index entry. The entry keeps its place in the caller's array.
struct CIndexedRect : CRectangularArea {
    int Index;

    CIndexedRect(const CSRect& rect, int index) : CRectangularArea(rect), Index(index) {}
};

// How the rectangles fall to the search: most through the spatial index, where every partner overlaps them along their
// length. A square pixel may conflict with something far along its row, and an empty rectangle with anything.
struct CSortedRects {
    std::vector<int> Indexed;
    std::vector<int> Pixels;
    std::vector<int> Empty;

    explicit CSortedRects(std::span<const CSRect> rects)
    {
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            const CSRect& rect = rects[i];
            if (rect.IsEmpty())
                Empty.push_back(i);
            else if (!IsTallerThanWide(rect) && rect.Width() <= 1)
                Pixels.push_back(i);
            else
                Indexed.push_back(i);
        }
    }
};

// Marks the pairs of which one is found among the neighbours of the other in the index. Each pair is found at least
// from the side of the thicker one, since the test allows a distance of half the greater thickness.
void markIndexedConflicts(std::span<const CSRect> rects, std::span<const int> indexed, std::vector<bool>& isConflicting)
{
    std::vector<CIndexedRect> entries;
    entries.reserve(indexed.size());
    CRectangularAreasMap<const CIndexedRect> map;
    map.SetEstimatedObjectsCount(static_cast<int>(indexed.size()));
    for (const int i : indexed)
        map.AddObject(&entries.emplace_back(rects[i], i));

    for (const int i : indexed) {
        const CSRect& rect = rects[i];
        // One pixel more, since a distance of exactly the half thickness still conflicts.
        const CSRect reach =
            IsTallerThanWide(rect) ? rect.Inflated(rect.Width() / 2 + 1, 0) : rect.Inflated(0, rect.Height() / 2 + 1);
        for (const CIndexedRect* other : map.GetNearbyRectObjects(reach)) {
            if (other->Index != i && CXBlackSeparatorsExtractor::AreConflicting(rect, other->Rect())) {
                isConflicting[i] = true;
                isConflicting[other->Index] = true;
            }
        }
    }
}

// Marks the pairs with a pixel that lies within the rows that a flat rectangle reaches, wherever it lies along them.
void markPixelConflicts(std::span<const CSRect> rects, std::vector<int> pixels, std::vector<bool>& isConflicting)
{
    if (pixels.empty())
        return;
    std::stable_sort(pixels.begin(), pixels.end(), [&](int a, int b) { return rects[a].Top < rects[b].Top; });
    // Marks of ranges of pixels, as differences of consecutive counts.
    std::vector<int> rangeMarks(pixels.size() + 1, 0);
    std::vector<int> positions(rects.size(), -1);
    for (int k = 0; k < static_cast<int>(pixels.size()); ++k)
        positions[pixels[k]] = k;
    const auto topOf = [&](int index) { return static_cast<int>(rects[index].Top); };
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const CSRect& rect = rects[i];
        if (rect.IsEmpty() || IsTallerThanWide(rect))
            continue;
        const int reach = rect.Height() / 2;
        const auto first = std::lower_bound(
            pixels.begin(), pixels.end(), rect.Top - reach - 1, [&](int pixel, int top) { return topOf(pixel) < top; });
        const auto last = std::upper_bound(
            first, pixels.end(), rect.Bottom + reach, [&](int bottom, int pixel) { return bottom < topOf(pixel); });
        const int position = positions[i];
        const bool isSelfInRange = first - pixels.begin() <= position && position < last - pixels.begin();
        if (last - first > (isSelfInRange ? 1 : 0)) {
            isConflicting[i] = true;
            ++rangeMarks[first - pixels.begin()];
            --rangeMarks[last - pixels.begin()];
        }
    }
    int marks = 0;
    for (size_t k = 0; k < pixels.size(); ++k) {
        marks += rangeMarks[k];
        if (marks > 0)
            isConflicting[pixels[k]] = true;
    }
}

} // namespace

bool CXBlackSeparatorsExtractor::AreConflicting(const CSRect& a, const CSRect& b)
{
    if (IsTallerThanWide(a) && IsTallerThanWide(b)) {
        const int gap = std::max(b.Left - a.Right, a.Left - b.Right);
        const int overlap = std::max(0, std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top));
        return gap <= std::max(a.Width(), b.Width()) / 2 && overlap >= std::min(a.Height(), b.Height()) / 2;
    }
    if (!IsTallerThanWide(a) && !IsTallerThanWide(b)) {
        const int gap = std::max(a.Top - b.Bottom, b.Top - a.Bottom);
        const int overlap = std::max(0, std::min(a.Right, b.Right) - std::max(a.Left, b.Left));
        return gap <= std::max(a.Height(), b.Height()) / 2 && overlap >= std::min(a.Width(), b.Width()) / 2;
    }
    return false;
}

std::vector<bool> CXBlackSeparatorsExtractor::FindConflicts(std::span<const CSRect> rects)
{
    std::vector<bool> isConflicting(rects.size(), false);
    const CSortedRects sorted(rects);
    markIndexedConflicts(rects, sorted.Indexed, isConflicting);
    markPixelConflicts(rects, sorted.Pixels, isConflicting);
    // Rare enough to be tested against all.
    for (const int i : sorted.Empty) {
        for (int j = 0; j < static_cast<int>(rects.size()); ++j) {
            if (j != i && AreConflicting(rects[i], rects[j])) {
                isConflicting[i] = true;
                isConflicting[j] = true;
            }
        }
    }
    return isConflicting;
}

} // namespace Pagora
