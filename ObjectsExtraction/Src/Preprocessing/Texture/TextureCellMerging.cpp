#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellMerging.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Rational.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Pagora {
namespace {

using Korv::rational;
using CCellPtr = std::unique_ptr<CTextureCell>;

enum class TSide { Top, Bottom, Left, Right };

bool isBefore(const CTextureCell& a, const CTextureCell& b)
{
    return a.Rect.Top != b.Rect.Top ? a.Rect.Top < b.Rect.Top : a.Rect.Left < b.Rect.Left;
}

bool contains(const CTextureCell& outer, const CTextureCell& inner)
{
    return LiesWithin(inner.Rect, outer.Rect);
}

// How neighbours meet one side of a cell. A walk asks about every cell of a list, and nearly all of them lie
// elsewhere: the edge that a neighbour would share with the side turns those away with a single comparison.
class CSideContact {
public:
    CSideContact(const CSRect& cell, TSide side) :
        cell(cell), isVerticalSide(side == TSide::Left || side == TSide::Right)
    {
        switch (side) {
        case TSide::Top:
            edge = cell.Top;
            facingEdge = &CSRect::Bottom;
            break;
        case TSide::Bottom:
            edge = cell.Bottom;
            facingEdge = &CSRect::Top;
            break;
        case TSide::Left:
            edge = cell.Left;
            facingEdge = &CSRect::Right;
            break;
        case TSide::Right:
            edge = cell.Right;
            facingEdge = &CSRect::Left;
            break;
        }
    }

    // The overlap along the side, or nothing when the neighbour does not touch it.
    std::optional<int> Overlap(const CSRect& neighbour) const
    {
        if (neighbour.*facingEdge != edge)
            return std::nullopt;
        const int overlap = isVerticalSide ? SignedOverlap(cell.Rows(), neighbour.Rows())
                                           : SignedOverlap(cell.Columns(), neighbour.Columns());
        if (overlap <= 0)
            return std::nullopt;
        return overlap;
    }

private:
    CSRect cell;
    bool isVerticalSide;
    int16_t edge = 0;
    // The neighbour's edge that lies on the side when the two touch.
    int16_t CSRect::*facingEdge = nullptr;
};

class CCellsMerger {
public:
    CCellsMerger(rational withinRatio, rational extensionRatio) :
        withinRatio(withinRatio), extensionRatio(extensionRatio)
    {}

    // Merges the list within itself and lets it grow by the cells of the other list.
    void MergeGroup(CTextureCells& list, CTextureCells& others) const;

private:
    rational withinRatio;
    rational extensionRatio;

    void mergeWithin(CTextureCells& list) const;
    bool tryMerge(CTextureCells& list, size_t index, CTextureCells& source, rational ratio) const;
    bool mergeSide(CTextureCells& list, size_t index, CTextureCells& source, bool isVertical, rational ratio) const;
    static void removeContained(CTextureCells& list);
    static void dropCovered(CTextureCells& others, const CTextureCells& list);
};

void CCellsMerger::MergeGroup(CTextureCells& list, CTextureCells& others) const
{
    std::stable_sort(list.begin(), list.end(), [](const CCellPtr& a, const CCellPtr& b) { return isBefore(*a, *b); });
    mergeWithin(list);
    dropCovered(others, list);
    for (;;) {
        bool isExtended = false;
        for (size_t i = 0; i < list.size() && !isExtended; ++i)
            isExtended = tryMerge(list, i, others, extensionRatio);
        if (!isExtended)
            return;
        removeContained(list);
        mergeWithin(list);
        dropCovered(others, list);
    }
}

void CCellsMerger::mergeWithin(CTextureCells& list) const
{
    for (;;) {
        bool isMerged = false;
        // The list changes under the walk, which simply goes on.
        for (size_t i = 0; i < list.size(); ++i)
            isMerged |= tryMerge(list, i, list, withinRatio);
        if (!isMerged)
            return;
        removeContained(list);
    }
}

// A tall cell looks for neighbours above and below first, a wide one beside it.
bool CCellsMerger::tryMerge(CTextureCells& list, size_t index, CTextureCells& source, rational ratio) const
{
    const CSRect& rect = list[index]->Rect;
    const bool isTall = rect.Height() > rect.Width();
    return mergeSide(list, index, source, isTall, ratio) || mergeSide(list, index, source, !isTall, ratio);
}

// A side takes the neighbours that touch it when they cover enough of it and are not much longer along it. The cell
// stays where it is until it has taken some: most calls take none, and leave both lists as they were.
bool CCellsMerger::mergeSide(
    CTextureCells& list, size_t index, CTextureCells& source, bool isVertical, rational ratio) const
{
    CTextureCell* const cell = list[index].get();
    CTextureCells collected;
    const std::array sides = isVertical ? std::array{TSide::Top, TSide::Bottom} : std::array{TSide::Left, TSide::Right};
    for (const TSide side : sides) {
        const int sideLength = isVertical ? cell->Rect.Width() : cell->Rect.Height();
        int64_t overlapSum = 0;
        int64_t lengthSum = 0;
        std::vector<size_t> candidates;
        const CSideContact contact(cell->Rect, side);
        for (size_t i = 0; i < source.size(); ++i) {
            // The cell stays in its list, which may be the source, and is no neighbour of itself.
            if (source[i].get() == cell)
                continue;
            const CSRect& neighbour = source[i]->Rect;
            if (const auto overlap = contact.Overlap(neighbour)) {
                overlapSum += *overlap;
                lengthSum += isVertical ? neighbour.Width() : neighbour.Height();
                candidates.push_back(i);
            }
        }
        if (candidates.empty() || rational(overlapSum) < ratio * sideLength || rational(sideLength) < ratio * lengthSum)
            continue;
        for (auto i = candidates.rbegin(); i != candidates.rend(); ++i) {
            collected.push_back(std::move(source[*i]));
            source.erase(source.begin() + static_cast<std::ptrdiff_t>(*i));
        }
    }
    if (collected.empty())
        return false;

    // Neighbours taken from the cell's own list may have stood before it.
    const auto place = std::ranges::find(list, cell, &CCellPtr::get);
    Korv::Assert(place != list.end());
    CCellPtr merged = std::move(*place);
    list.erase(place);
    for (const CCellPtr& neighbour : collected)
        merged->Merge(*neighbour);
    const auto position = std::upper_bound(
        list.begin(), list.end(), merged, [](const CCellPtr& a, const CCellPtr& b) { return isBefore(*a, *b); });
    list.insert(position, std::move(merged));
    return true;
}

void CCellsMerger::removeContained(CTextureCells& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size() && list[j]->Rect.Top <= list[i]->Rect.Bottom;) {
            if (contains(*list[i], *list[j]))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            else
                ++j;
        }
    }
}

void CCellsMerger::dropCovered(CTextureCells& others, const CTextureCells& list)
{
    std::erase_if(others, [&list](const CCellPtr& other) {
        return std::ranges::any_of(list, [&other](const CCellPtr& cell) { return contains(*cell, *other); });
    });
}

// Moves the cells that pass the test, from the last to the first, to the end of the target.
template<class Test>
void moveCellsFromLast(CTextureCells& cells, CTextureCells& target, Test&& test)
{
    for (size_t i = cells.size(); i-- > 0;) {
        if (test(*cells[i])) {
            target.push_back(std::move(cells[i]));
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

void GroupAndMergeCells(const CTextureCellOptions& options, CTextureCells& cells)
{
    const bool isAggressive = options.IsAggressiveMode;
    const rational withinRatio = isAggressive ? rational(3, 4) : rational(3, 5);
    const rational coarseExtensionRatio = isAggressive ? rational(3, 5) : rational(1, 3);
    const rational fineExtensionRatio(3, 5);

    // The strong fine cells, and copies of the weak fine ones, which may join them and still count as weak cells.
    CTextureCells strongFine;
    CTextureCells weakFineCopies;
    for (size_t i = cells.size(); i-- > 0;) {
        const TTextureCellKind kind = GetCellKind(options, *cells[i]);
        if (kind == TTextureCellKind::StrongFine) {
            strongFine.push_back(std::move(cells[i]));
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (kind == TTextureCellKind::WeakFine) {
            auto copy = std::make_unique<CTextureCell>();
            copy->Merge(*cells[i]);
            weakFineCopies.push_back(std::move(copy));
        }
    }
    CCellsMerger(withinRatio, fineExtensionRatio).MergeGroup(strongFine, weakFineCopies);

    CTextureCells weak;
    moveCellsFromLast(cells, weak, [&options](const CTextureCell& cell) {
        const TTextureCellKind kind = GetCellKind(options, cell);
        return kind == TTextureCellKind::Weak || (kind == TTextureCellKind::WeakFine && !IsStrongCell(options, cell));
    });
    CCellsMerger(withinRatio, coarseExtensionRatio).MergeGroup(cells, weak);

    for (CCellPtr& cell : strongFine)
        cells.push_back(std::move(cell));
}

} // namespace Pagora
