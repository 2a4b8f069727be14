/*
 * The constructor sorts the components along the line, sets up the levels from their bounds, and
 * puts each component into one bucket of the finest level that it fits. FindInside searches the
 * levels from the finest up to the first that fits the window, with a binary search in each bucket
 * that the window touches. A window that fits no level is answered from the full sorted list. The
 * order in the constructor matters: levels need the bounds, and buckets need both the levels and
 * the sorting.
 */
#include "ObjectsExtraction/Src/Cjk/StaggeredCellsIndex.h"

namespace Pagora {

namespace {

constexpr int BucketsPerCell = 4;
// In pixels.
constexpr int FinestCellSize = 32;
constexpr int MaxLevelCount = 9;

// From the start of the first bucket to the end of the last.
constexpr int getCoverage(int cellSize, int cellCount)
{
    // Buckets start a quarter of a cell apart. One cell of 32 has them at 0, 8, 16 and 24, and the
    // last ends at 24 + 32 = 56.
    return cellSize * cellCount + cellSize * (BucketsPerCell - 1) / BucketsPerCell;
}

} // namespace

int CStaggeredCellsIndex::CLevel::BucketAt(int position) const
{
    // With cells of 64, position 100 gives 400 / 64 = 6, the bucket from 96 to 160. The limit is
    // for positions near the far end, past the start of the last bucket.
    return std::min(position * BucketsPerCell / CellSize, static_cast<int>(Buckets.size()) - 1);
}

bool CStaggeredCellsIndex::CLevel::Fits(CInterval range) const
{
    return range.End <= BucketAt(range.Begin) * CellSize / BucketsPerCell + CellSize;
}

CStaggeredCellsIndex::CStaggeredCellsIndex(CComponents components, TOrientation orientation) :
    orientation(orientation), sorted(std::move(components))
{
    // Buckets are filled in this order and so are sorted too, which the binary search in collect
    // relies on.
    std::ranges::stable_sort(sorted, {}, [=](const CRasterComponent* c) { return c->Rect().Along(orientation).Begin; });
    bounds = BoundsOf(sorted).Across(orientation);
    createLevels();

    // A component that fits no level is only ever inside a window that fits none either.
    for (const CRasterComponent* component : sorted) {
        const CInterval range = getRangeInBounds(component->Rect());
        const auto level = std::ranges::find_if(levels, [=](const CLevel& level) { return level.Fits(range); });
        if (level != levels.end())
            level->Buckets[level->BucketAt(range.Begin)].push_back(component);
    }
}

CStaggeredCellsIndex::CComponents CStaggeredCellsIndex::FindInside(const CSRect& window) const
{
    CComponents found;
    const CInterval range = getRangeInBounds(window);
    const auto coarsest = std::ranges::find_if(levels, [=](const CLevel& level) { return level.Fits(range); });
    if (coarsest == levels.end()) {
        collect(sorted, window, found);
        return found;
    }
    // Coarser levels can be left out. A component inside the window starts no earlier and ends no
    // later, so it fits this level as well and was stored here or on a finer one.
    for (const CLevel& level : std::span(levels.begin(), coarsest + 1)) {
        for (int index = level.BucketAt(range.Begin), last = level.BucketAt(range.End); index <= last; ++index)
            collect(level.Buckets[index], window, found);
    }
    return found;
}

// As few levels as let one or two cells of the top one cover the bounds. For a huge page the cells grow instead.
void CStaggeredCellsIndex::createLevels()
{
    const int extent = bounds.Length();
    int levelCount = 1;
    int topCellSize = FinestCellSize;
    // For an extent of 100, two cells of 32 cover only 88, so a second level with cells of 64 is
    // added. One such cell covers 112 and is enough.
    for (; levelCount < MaxLevelCount && getCoverage(topCellSize, 2) < extent; ++levelCount)
        topCellSize *= 2;

    int cellCount = 1;
    if (const int coverage = getCoverage(topCellSize, 1); coverage < extent) {
        if (levelCount < MaxLevelCount)
            cellCount = 2;
        else
            topCellSize = Korv::rational(FinestCellSize * extent, coverage).Ceil() << (levelCount - 1);
    }

    levels.resize(levelCount);
    for (int index = levelCount - 1, cellSize = topCellSize; index >= 0; --index, cellSize /= 2) {
        levels[index].CellSize = cellSize;
        levels[index].Buckets.resize(BucketsPerCell * cellCount);
        // Twice as many cells of half the size would fall short, because the overhang of the last
        // buckets halves too. One cell of 64 covers 112, two of 32 cover 88, and three cover 120.
        cellCount = 2 * cellCount + 1;
    }
}

CInterval CStaggeredCellsIndex::getRangeInBounds(const CSRect& rect) const
{
    // A window may reach beyond the bounds. Clamping only picks the buckets, as collect tests
    // against the window itself.
    const auto toBounds = [this](int position) { return std::clamp(position - bounds.Begin, 0, bounds.Length()); };
    return {toBounds(rect.Across(orientation).Begin), toBounds(rect.Across(orientation).End)};
}

void CStaggeredCellsIndex::collect(const CComponents& bucket, const CSRect& window, CComponents& found) const
{
    const CInterval along = window.Along(orientation);
    const auto startOf = [this](
                             const CRasterComponent* component) { return component->Rect().Along(orientation).Begin; };
    // A component that starts before the window or after its end cannot be inside, so only the
    // starts in between are tested in full.
    for (auto next = std::ranges::lower_bound(bucket, along.Begin, {}, startOf);
         next != bucket.end() && startOf(*next) < along.End; ++next) {
        if (window.Contains((*next)->Rect()))
            found.push_back(*next);
    }
}

} // namespace Pagora
