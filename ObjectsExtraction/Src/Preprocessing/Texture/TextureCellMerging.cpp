#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCellMerging.h"

#include "Platform/Korv/Rational.h"

#include <algorithm>
#include <array>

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

// How a neighbour meets one side of the cell: the overlap along the side, or nothing when it does not touch it.
std::optional<int> overlapAlongSide(const CSRect& cell, const CSRect& neighbour, TSide side)
{
    const bool isVerticalSide = side == TSide::Left || side == TSide::Right;
    bool touches = false;
    switch (side) {
    case TSide::Top:
        touches = neighbour.Bottom == cell.Top;
        break;
    case TSide::Bottom:
        touches = neighbour.Top == cell.Bottom;
        break;
    case TSide::Left:
        touches = neighbour.Right == cell.Left;
        break;
    case TSide::Right:
        touches = neighbour.Left == cell.Right;
        break;
    }
    const int overlap = isVerticalSide ? SignedOverlap(cell.Rows(), neighbour.Rows())
                                       : SignedOverlap(cell.Columns(), neighbour.Columns());
    if (!touches || overlap <= 0)
        return std::nullopt;
    return overlap;
}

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

// A side takes the neighbours that touch it when they cover enough of it and are not much longer along it.
bool CCellsMerger::mergeSide(
    CTextureCells& list, size_t index, CTextureCells& source, bool isVertical, rational ratio) const
{
    CCellPtr cell = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));

    CTextureCells collected;
    const std::array sides = isVertical ? std::array{TSide::Top, TSide::Bottom} : std::array{TSide::Left, TSide::Right};
    for (const TSide side : sides) {
        const int sideLength = isVertical ? cell->Rect.Width() : cell->Rect.Height();
        int64_t overlapSum = 0;
        int64_t lengthSum = 0;
        std::vector<size_t> candidates;
        for (size_t i = 0; i < source.size(); ++i) {
            const CSRect& neighbour = source[i]->Rect;
            if (const auto overlap = overlapAlongSide(cell->Rect, neighbour, side)) {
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

    if (collected.empty()) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(cell));
        return false;
    }
    for (const CCellPtr& neighbour : collected)
        cell->Merge(*neighbour);
    const auto position = std::upper_bound(
        list.begin(), list.end(), cell, [](const CCellPtr& a, const CCellPtr& b) { return isBefore(*a, *b); });
    list.insert(position, std::move(cell));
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
