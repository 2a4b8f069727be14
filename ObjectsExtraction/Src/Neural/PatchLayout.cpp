/*
 * Chooses a patch size, cuts the working image or parts of it into patches, and deals these out by
 * area. A grid is first laid out as cores that do not overlap; thin cores at the bottom and right
 * edges are joined, and only then does each core gain its overlap and move to its place. Page
 * regions are mapped, aligned and merged before each gets a grid of its own. The patch size
 * carries the area limit from the first step to the joining, and assertions check the limit and
 * the cover.
 */
#include "ObjectsExtraction/Src/Neural/PatchLayout.h"

#include "Inc/Orientation.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Merging/RectsMergerByCoverageRatio.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace Pagora {

namespace {

using CRects = std::vector<Korv::CRect>;

// The coarsest head has one cell for so many pixels, and patches must start on its cells.
constexpr int PatchEdgeUnit = 4;

// Page regions this close, which fill this much of their bounding rectangle, are run as one.
constexpr int MaxRegionsGap = 25;
constexpr float MinRegionsCoverage = 0.8F;

// The product of the two is the largest patch area, so a patch narrower than the maximum width may
// be higher than the minimum height.
struct CPatchLimits {
    int MaxWidth;
    int MinHeight;
};

// All these numbers are multiples of 128, and must stay so: ComputePatchSize clamps to them
// without rounding again.
CPatchLimits getPatchLimits(TPatchShape shape)
{
    switch (shape) {
    case TPatchShape::Stripes:
        return {1536, 768};
    case TPatchShape::LowMemory:
        return {896, 1280};
    case TPatchShape::Normal:
        return {1536, 1920};
    }
    Korv::GenerateInternalError();
}

// Meant for values from 0 up. The remainder of a negative value is negative, so -5 with a unit of
// 4 would give -4, not -8.
int roundDown(int value, int unit)
{
    return value - value % unit;
}

int roundUp(int value, int unit)
{
    return roundDown(value + unit - 1, unit);
}

int64_t getTotalArea(const CRects& rects)
{
    return std::transform_reduce(rects.begin(), rects.end(), int64_t{0}, std::plus(), std::mem_fn(&Korv::CRect::Area));
}

// A patch's core is the patch without the overlap on its right and at its bottom. Cores tile the grid.
Korv::CRect extendCore(const Korv::CRect& core, Korv::CSize gridSize)
{
    return {core.Left, core.Top, std::min(core.Right + PatchOverlap, gridSize.Width),
        std::min(core.Bottom + PatchOverlap, gridSize.Height)};
}

struct CSpan {
    int Start;
    int End;
};

// For a patch length of 1536 the step is 1408. A length of 3072 gives cores 0-1408, 1408-2816 and
// 2816-3072; a length of 2944 gives only the first two, as the overlap of the second reaches the
// end.
std::vector<CSpan> layOutCoreSpans(int length, int patchLength)
{
    // A patch just as long as the overlap would otherwise give a step of 0, and the loop would not
    // end.
    const int step = patchLength > PatchOverlap ? patchLength - PatchOverlap : patchLength;
    std::vector<CSpan> spans;
    for (int start = 0; start < length; start += step) {
        // A rest no longer than the overlap is already covered by the patch before it.
        if (start == 0 || std::min(patchLength, length - start) > PatchOverlap)
            spans.push_back({start, std::min(start + step, length)});
    }
    return spans;
}

// Joins neighbours in the last row, or the last column, whose patches are often thin. It leaves a patch for each
// thread.
void mergeEdgePatches(CRects& cores, TOrientation edge, Korv::CSize gridSize, int maxArea, int threadCount)
{
    // The last column is treated as the last row of the transposed grid.
    const auto oriented = [edge](const Korv::CRect& rect) {
        return edge == TOrientation::Horizontal ? rect : rect.Transposed();
    };
    std::ranges::stable_sort(
        cores, {}, [&](const Korv::CRect& core) { return std::pair(oriented(core).Left, oriented(core).Top); });
    // The sort puts the core with the greatest left edge, and the lowest among those, at the back,
    // so it lies on the edge being merged.
    const int edgeBottom = oriented(cores.back()).Bottom;

    Korv::CRect* previous = nullptr;
    for (auto core = cores.begin(); core != cores.end() && std::ssize(cores) > threadCount;) {
        const Korv::CRect current = oriented(*core);
        if (current.Bottom != edgeBottom) {
            ++core;
            continue;
        }
        // The equal tops keep the union a rectangle. A corner core widened by the first pass no
        // longer lines up with those above it, so the second pass leaves it alone.
        const bool touches =
            previous != nullptr && oriented(*previous).Right == current.Left && oriented(*previous).Top == current.Top;
        // The limit applies to the patch as it will be run, so the overlap is added before the
        // area is measured.
        if (touches && extendCore(*previous | *core, gridSize).Area() <= maxArea) {
            *previous |= *core;
            // Erasing moves only the elements from here on, so the pointer to the previous core,
            // which lies before them, stays valid.
            core = cores.erase(core);
        } else {
            previous = &*core++;
        }
    }
}

// Within bounds of 1024, the span 130-300 first becomes 128-300, which lacks 84 to reach 256. The
// start takes 40 and the end 44, giving 88-344. At the border one side takes it all: 1000-1024
// becomes 896-1024.
CSpan alignSpan(CSpan span, int boundsEnd)
{
    span = {roundDown(span.Start, PatchEdgeUnit), roundUp(span.End, PatchEdgeUnit)};
    Korv::Assert(span.End <= boundsEnd);
    const int padding = roundUp(span.End - span.Start, PatchSideUnit) - (span.End - span.Start);
    const int roomBefore = roundDown(std::min(span.Start, padding), PatchEdgeUnit);
    const int roomAfter = roundDown(std::min(boundsEnd - span.End, padding), PatchEdgeUnit);
    // Holds while the bounds are a multiple of the patch unit, since the rounded length then still
    // fits into them.
    Korv::Assert(roomBefore + roomAfter >= padding);

    const int evenPart = std::min({roomBefore, roomAfter, roundDown(padding / 2, PatchEdgeUnit)});
    const int after = std::min(padding - evenPart, roomAfter);
    return {span.Start - (padding - after), span.End + after};
}

CRects layOutPatchesByRegions(std::span<const Korv::CRect> pageRegions, const Image::ICoordinatesConverter& converter,
    const CPatchSize& patchSize, int threadCount)
{
    const Korv::CSize workingSize = converter.GetTargetSize();
    CRects regions;
    for (const Korv::CRect& pageRegion : pageRegions) {
        Korv::Assert(Korv::CRect(converter.GetSourceSize()).Contains(pageRegion));
        regions.push_back(AlignPatchRect(MapRectToWorkingImage(pageRegion, converter), workingSize));
    }
    RectsMergerByCoverageRatio::MergeRects(MinRegionsCoverage, MaxRegionsGap, regions);

    CRects patches;
    for (const Korv::CRect& region : regions) {
        // Merged regions are bounding rectangles whose sides need not be multiples of the patch
        // unit, so they are aligned a second time.
        const CRects grid = LayOutPatchGrid(AlignPatchRect(region, workingSize), patchSize, threadCount);
        patches.insert(patches.end(), grid.begin(), grid.end());
    }
    return patches;
}

} // namespace

// For a Normal shape, 1280 by 3840 pixels and 2 threads, the width is 1280 and the height may be
// 1920 to 2304. Each thread's share with its overlap is (3840 + 256) / 2 = 2048, which gives two
// rows, one for each thread.
CPatchSize ComputePatchSize(Korv::CSize workingSize, TPatchShape shape, int threadCount)
{
    const auto [maxWidth, minHeight] = getPatchLimits(shape);
    const int maxArea = maxWidth * minHeight;
    // One thread gains nothing from a split, so an image within the area limit is one patch, even
    // if it is wider than the maximum width.
    if (workingSize.Area() <= maxArea && threadCount == 1)
        return {workingSize.Width, workingSize.Height, maxArea};

    const int width = std::min(roundUp(workingSize.Width, PatchSideUnit), maxWidth);
    const int maxHeight = roundDown(maxArea / width, PatchSideUnit);
    Korv::Assert(maxHeight >= minHeight);
    const int heightPerThread =
        roundDown((workingSize.Height + PatchOverlap * threadCount) / threadCount, PatchSideUnit);
    const int height = std::clamp(heightPerThread, minHeight, maxHeight);
    Korv::Assert(int64_t{width} * height <= maxArea);
    return {width, height, maxArea};
}

CRects LayOutPatchGrid(const Korv::CRect& rect, const CPatchSize& patchSize, int threadCount)
{
    Korv::Assert(!rect.IsEmpty() && patchSize.Width > 0 && patchSize.Height > 0);
    CRects patches;
    for (const CSpan row : layOutCoreSpans(rect.Height(), patchSize.Height)) {
        for (const CSpan column : layOutCoreSpans(rect.Width(), patchSize.Width))
            patches.emplace_back(column.Start, row.Start, column.End, row.End);
    }
    for (const TOrientation edge : {TOrientation::Horizontal, TOrientation::Vertical})
        mergeEdgePatches(patches, edge, rect.Size(), patchSize.MaxArea, threadCount);

    for (Korv::CRect& patch : patches) {
        // Cores are relative to the rectangle's corner, and so is the clipping of the overlap; the
        // shift must come last.
        patch = extendCore(patch, rect.Size()).Shifted(rect.TopLeft());
        Korv::Assert(patch.Area() <= patchSize.MaxArea);
    }
    Korv::Assert(CreateRegionFromRects(patches)->IsEqual(*CreateRegionFromRect(rect)));
    return patches;
}

CRects ChoosePatchLayout(std::span<const Korv::CRect> pageRegions, const Image::ICoordinatesConverter& converter,
    const CPatchSize& patchSize, int threadCount)
{
    CRects wholeGrid = LayOutPatchGrid(Korv::CRect(converter.GetTargetSize()), patchSize, threadCount);
    if (pageRegions.empty())
        return wholeGrid;
    CRects byRegions = layOutPatchesByRegions(pageRegions, converter, patchSize, threadCount);
    // Pixels shared by patches count once for each patch, as the network runs on them each time. A
    // tie goes to the whole grid.
    return getTotalArea(byRegions) < getTotalArea(wholeGrid) ? byRegions : wholeGrid;
}

Korv::CRect MapRectToWorkingImage(const Korv::CRect& pageRect, const Image::ICoordinatesConverter& converter)
{
    const Korv::CRect bounds(converter.GetTargetSize());
    Korv::CRect rect = converter.ToTarget(pageRect);
    Korv::Assert(bounds.Contains(rect));
    // Rounding may have cut pixels off, so each side that falls short moves out.
    Korv::CRect shown = converter.ToSource(rect);
    // Each round moves only the sides that fall short, by one pixel each, and stops at the image's
    // bounds. The assertion inside keeps a round that changes nothing from repeating forever.
    while ((rect.IsEmpty() || !shown.Contains(pageRect)) && rect != bounds) {
        const Korv::CRect grown = bounds
            & Korv::CRect(rect.Left - (shown.Left > pageRect.Left), rect.Top - (shown.Top > pageRect.Top),
                rect.Right + (shown.Right < pageRect.Right), rect.Bottom + (shown.Bottom < pageRect.Bottom));
        Korv::Assert(!grown.IsEmpty() && grown != rect);
        rect = grown;
        shown = converter.ToSource(rect);
    }
    Korv::Assert(shown.Contains(pageRect));
    return rect;
}

Korv::CRect AlignPatchRect(const Korv::CRect& rect, Korv::CSize workingSize)
{
    const CSpan x = alignSpan({rect.Left, rect.Right}, workingSize.Width);
    const CSpan y = alignSpan({rect.Top, rect.Bottom}, workingSize.Height);
    return {x.Start, y.Start, x.End, y.End};
}

void SortPatchesByArea(CRects& patches)
{
    std::ranges::stable_sort(patches, std::greater(), &Korv::CRect::Area);
}

// Each patch goes to the group with the least area so far, which balances best when the largest
// come first. Areas 6, 5, 4 and 3 on two threads give the groups 0, 3 and 1, 2, with 9 each.
std::vector<std::vector<int>> GroupPatchesByArea(std::span<const Korv::CRect> patches, int threadCount)
{
    Korv::Assert(!patches.empty() && threadCount > 0);
    std::vector<std::vector<int>> groups(threadCount);
    std::vector<int64_t> areas(threadCount);
    for (int index = 0; index < std::ssize(patches); ++index) {
        const auto lightest = std::ranges::min_element(areas) - areas.begin();
        groups[lightest].push_back(index);
        areas[lightest] += patches[index].Area();
    }
    // With fewer patches than threads some groups got nothing, so the result may be shorter than
    // the thread count.
    std::erase_if(groups, [](const std::vector<int>& group) { return group.empty(); });
    return groups;
}

} // namespace Pagora
