/*
 * Settles which of two overlapping lines gives way, and drops the losers. Parallel lines are
 * compared within one list, by shared extent and, on `IsCjk` pages, also by intersecting
 * components. Lines of the two orientations are compared by containment in a word, by
 * `HasDirectionalXText` and by a clear lead in quality. In both cases neighbours come from a map,
 * and losers are gathered by address before any list is shortened.
 */
#include "ObjectsExtraction/Src/Text/Lines/LineConflicts.h"

#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {

namespace {

const Korv::rational ClearlyBetterFactor = Korv::rational::FromDouble(1.6820878250022888);

// They share over half of the shorter one's length, and over a quarter of the thinner one's thickness. Born-digital
// rectangles are loose, and must share half.
bool AreSameDirectionLinesConflicting(const CLineFragment& first, const CLineFragment& second, bool isOnlyXInfo)
{
    Korv::Assert(first.Orientation() == second.Orientation());
    // Lengths 100 and 40 that share 21 pass, as 40 < 42. Thicknesses 30 and 20 must then share 6
    // (20 < 24), or 11 with `isOnlyXInfo`.
    return std::min(first.Length(), second.Length()) < 2 * Overlap(first.Along(), second.Along())
        && std::min(first.Thickness(), second.Thickness())
        < (isOnlyXInfo ? 2 : 4) * Overlap(first.Across(), second.Across());
}

std::vector<const CRasterComponent*> componentsTouching(const CLineFragment& line, const CSRect& rect)
{
    std::vector<const CRasterComponent*> components;
    for (const CWordFragment* word : line.Words()) {
        for (const CRasterComponent* component : word->Components()) {
            if (component->Rect().Intersects(rect))
                components.push_back(component);
        }
    }
    return components;
}

// A component held by both lines is not compared with itself: two different ones must meet.
bool HaveIntersectingComponents(const CLineFragment& first, const CLineFragment& second)
{
    const std::vector<const CRasterComponent*> others = componentsTouching(second, first.Rect());
    return std::ranges::any_of(componentsTouching(first, second.Rect()), [&](const CRasterComponent* component) {
        return std::ranges::any_of(others, [&](const CRasterComponent* other) {
            return other != component && other->Rect().Intersects(component->Rect());
        });
    });
}

// Two rows whose strokes interlock are the halves of one row of hieroglyphs.
bool AreHieroglyphLinesConflicting(const CLineFragment& first, const CLineFragment& second)
{
    // With the first line at 0 to 40 across, the center is 20: a second at 15 to 60 is in the same
    // row and left to the overlap test, while one at 30 to 70 goes on to the components.
    const int center = first.Across().Center();
    const bool isSameRow = second.Across().Begin < center && center < second.Across().End;
    return !isSameRow && HaveIntersectingComponents(first, second);
}

bool IsRectInsideLineWords(const CSRect& rect, const CLineFragment& line)
{
    // Without the inequality, two lines with equal rectangles could each count as lying inside the
    // other.
    return rect.LongerSide() <= line.Rect().ShorterSide() && rect != line.Rect()
        && std::ranges::any_of(line.Words(), [&](const CWordFragment* word) { return word->Rect().Contains(rect); });
}

bool IsQualityClearlyBetter(CQuality first, CQuality second)
{
    constexpr int Levels = 256;
    Korv::Assert(first.IsDefined() && second.IsDefined());
    const auto levelOf = [](CQuality quality) { return RoundedDivide(quality * Levels, CQuality::Scale); };
    // Against level 100 the product is about 168.2, rounded up to 169, so the first needs level
    // 170. Against level 0, level 1 is enough.
    return (ClearlyBetterFactor * levelOf(second)).RoundAwayFromZero() < levelOf(first);
}

bool IsDominatedByCrossingLine(
    const CLineFragment& line, CQuality quality, const CRatedLines& others, const CLinesMap& othersMap)
{
    if (quality == BestQuality)
        return false;
    // The first neighbour that meets a test decides, and the rest are not looked at. A line with a
    // neighbour inside one of its words thus stays, even if a better line would come up later.
    for (const CLineFragment* other : othersMap.GetNearbyRectObjects(line.Rect())) {
        if (IsRectInsideLineWords(line.Rect(), *other))
            return true;
        if (IsRectInsideLineWords(other->Rect(), line))
            return false;
        if (HasDirectionalXText(*other) || IsQualityClearlyBetter(others.QualityOf(*other), quality))
            return true;
    }
    return false;
}

Korv::CHashSet<const CLineFragment*> CollectConflictingLines(const CRatedLines& lines, const CRatedLines& crossing)
{
    const CLinesMap crossingMap(crossing.Lines());
    Korv::CHashSet<const CLineFragment*> dominated;
    for (const CLineFragment* line : ConstObjectsOf(lines.Lines())) {
        if (IsDominatedByCrossingLine(*line, lines.QualityOf(*line), crossing, crossingMap))
            dominated.Add(line);
    }
    return dominated;
}

} // namespace

void RemoveSameDirectionConflicts(CRatedLines& lines, CLineModelChoice page)
{
    const auto areConflicting = [&](const CLineFragment& first, const CLineFragment& second) {
        return AreSameDirectionLinesConflicting(first, second, page.IsOnlyXInfo)
            || (page.IsCjk && AreHieroglyphLinesConflicting(first, second));
    };
    const CLinesMap map(lines.Lines());
    Korv::CHashSet<const CLineFragment*> losers;
    for (const CLineFragment* line : map.GetObjects()) {
        for (const CLineFragment* other : map.GetNearbyRectObjects(line->Rect())) {
            // A line that has lost no longer knocks out others. If A is visited first and beats B,
            // a line C that overlaps only B stays, however much better B is.
            if (losers.Has(line))
                break;
            if (other != line && !losers.Has(other) && areConflicting(*line, *other))
                losers.Add(lines.QualityOf(*other) > lines.QualityOf(*line) ? line : other);
        }
    }
    lines.Drop(losers);
}

void RemoveDominatedLines(CRatedLines& horizontal, CRatedLines& vertical)
{
    // Both sets are complete before either list shrinks, so each orientation is judged against all
    // lines of the other, and the order of the two drops does not matter.
    const auto horizontalLosers = CollectConflictingLines(horizontal, vertical);
    const auto verticalLosers = CollectConflictingLines(vertical, horizontal);
    horizontal.Drop(horizontalLosers);
    vertical.Drop(verticalLosers);
}

} // namespace Pagora
