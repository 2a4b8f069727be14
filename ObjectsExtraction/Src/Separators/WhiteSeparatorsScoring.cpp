// How the finder of white separators rates its paths and chooses among them.
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsByWhiteRectsFinder.h"
#include "Toolset/Statistics/NumericalTools.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {

namespace {

using TKind = CSeparatedObject::TKind;

// What one good fragment adds to the score of a side.
constexpr int FullScore = 10;

// Half the best quality is enough for the full score.
int scoreOfText(CQuality textQuality)
{
    Korv::Assert(textQuality.IsDefined());
    return std::min(FullScore, RoundedDivide(2 * FullScore * textQuality, CQuality::Scale));
}

void removeRepeats(std::vector<const CSeparatedObject*>& side)
{
    // All point into one array, so the order does not depend on where that lies.
    std::sort(side.begin(), side.end());
    side.erase(std::unique(side.begin(), side.end()), side.end());
}

} // namespace

CQuality CWhiteSeparatorsByWhiteRectsFinder::CalculateWidthQuality(const CPath& path) const
{
    const int width = path.Rect().Width();
    const int64_t minWidth = limits.MinWhiteRectWidth;
    return MultiplyQualities(
        RisingRamp(width, minWidth / 2 - 1, minWidth), RisingRamp(width, -2 * minWidth, 4 * minWidth));
}

// A separator is long both for its own width and for the text.
CQuality CWhiteSeparatorsByWhiteRectsFinder::CalculateLengthQuality(const CPath& path) const
{
    const int length = path.Rect().Height();
    const int64_t minForWidth = (path.Rect().Width() * limits.SeparatorLengthRatio).RoundAwayFromZero();
    const int64_t minForText = limits.MinSeparatorLength;
    return MultiplyQualities(RisingRamp(length, minForWidth / 2, 3 * minForWidth / 2 + 1),
        RisingRamp(length, minForText / 2, 3 * minForText / 2));
}

// One fragment on the poorer side is no evidence; three are enough.
CQuality CWhiteSeparatorsByWhiteRectsFinder::CalculateNeighboursQuality(const CPath& path) const
{
    const CSides sides = CollectBorderingObjects(path);
    const int score = std::min(CalculateBorderingScore(sides.Left), CalculateBorderingScore(sides.Right));
    return RisingRamp(score, FullScore, 3 * FullScore);
}

// What the path's white rectangles end at, as far as it is near the path itself.
auto CWhiteSeparatorsByWhiteRectsFinder::CollectBorderingObjects(const CPath& path) const -> CSides
{
    const int width = path.Rect().Width();
    const int spacing = text.WordSpacing != UnknownTextSize ? text.WordSpacing : text.LineHeight;
    const int reachInSpacings = setup.IsOnlyXInfo ? 10 : 5;
    const int reach = std::max(width, reachInSpacings * std::min(spacing, width));
    const auto addIfNear = [&](CSide& side, const CSeparatedObject& object) {
        if (object.Kind != TKind::Border && Gap(object.Rect().Columns(), path.Rect().Columns()) <= reach)
            side.push_back(&object);
    };

    CSides sides;
    for (const CPath* part = &path; part != nullptr; part = part->Below()) {
        addIfNear(sides.Left, obstacles[part->Uppermost().LeftObstacle]);
        addIfNear(sides.Right, obstacles[part->Uppermost().RightObstacle]);
    }
    removeRepeats(sides.Left);
    removeRepeats(sides.Right);
    return sides;
}

int CWhiteSeparatorsByWhiteRectsFinder::CalculateBorderingScore(const CSide& side) const
{
    // An obstacle counts as far as it reaches away from the path, so a rule that runs along it adds nothing.
    constexpr int FullObstacleWidthInLineHeights = 10;

    const auto scoreOf = [&](const CSeparatedObject& object) -> int {
        switch (object.Kind) {
        case TKind::Word:
            return scoreOfText(object.Word->TextQuality());
        case TKind::Line:
            return scoreOfText(object.Line->TextQuality());
        case TKind::Obstacle: {
            const CQuality width =
                RisingRamp(object.Rect().Width(), text.LineHeight, FullObstacleWidthInLineHeights * text.LineHeight);
            return RoundedDivide(FullScore * width, CQuality::Scale);
        }
        case TKind::Border:
            return 0;
        }
        Korv::GenerateInternalError();
    };

    int score = 0;
    for (const CSeparatedObject* object : side)
        score += scoreOf(*object);
    return score;
}

void CWhiteSeparatorsByWhiteRectsFinder::RemoveLowQualityPaths(CPaths& paths)
{
    std::erase_if(paths, [](const CPath* path) { return path->Quality < HalfQuality; });
}

// Cuts the path back to the rows that have something beside it, on either side.
void CWhiteSeparatorsByWhiteRectsFinder::TrimPath(CPath& path) const
{
    const CSides sides = CollectBorderingObjects(path);
    const CSRect beside = BoundsOf(sides.Left) | BoundsOf(sides.Right);
    const CSRect& rect = path.Rect();
    path.SetRect({rect.Left, std::max(rect.Top, beside.Top), rect.Right, std::min(rect.Bottom, beside.Bottom)});
}

// Removes each path that another crosses which spans all its rows and is no worse.
void CWhiteSeparatorsByWhiteRectsFinder::RemoveDominatedPaths(CPaths& paths)
{
    SortByPosition(paths, TSortEdge::Left, TTieBreak::WholeRect);
    std::stable_sort(paths.begin(), paths.end(),
        [](const CPath* a, const CPath* b) { return a->Rect().Height() < b->Rect().Height(); });

    CRectangularAreasMap<CPath> remaining(paths);
    for (auto next = paths.rbegin(); next != paths.rend(); ++next) {
        const CPath* path = *next;
        const auto dominates = [path](const CPath* other) {
            return other != path && other->Rect().Rows().Contains(path->Rect().Rows())
                && other->Quality >= path->Quality;
        };
        const CPaths crossing = remaining.GetNearbyRectObjects(path->Rect());
        if (std::any_of(crossing.begin(), crossing.end(), dominates))
            remaining.DeleteObject(path);
    }
    paths = remaining.GetObjects();
}

} // namespace Pagora
