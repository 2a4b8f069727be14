#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsByWhiteRectsFinder.h"

#include "Toolset/Structures/ContainerIterator.h"

#include <algorithm>

namespace Pagora {

using TKind = CSeparatedObject::TKind;

namespace {

// A line's text quality is never undefined, but a word's may be.
bool isUnratedWord(const CSeparatedObject& object)
{
    return object.Kind == TKind::Word && !object.Word->TextQuality().IsDefined();
}

} // namespace

CWhiteSeparatorsByWhiteRectsFinder::CWhiteSeparatorsByWhiteRectsFinder(const CWhiteSeparatorsSetup& setup,
    TOrientation orientation, const CTextProperties& text, const CWhiteSeparatorLimits& limits,
    std::vector<CSeparatedObject> pageObjects) :
    CDebugInfoLogger(setup.Resolution),
    setup(setup), orientation(orientation), text(text), limits(limits), objects(std::move(pageObjects))
{
    Korv::Assert(limits.MinWhiteRectWidth > 0 && limits.MinSeparatorLength > 0 && limits.SeparatorLengthRatio > 0);
    for (CSeparatedObject& object : objects)
        object.SetRect(turned(object.Rect()));
    addBorders();
    SelectObstacles();
}

CWhiteSeparatorsList CWhiteSeparatorsByWhiteRectsFinder::Find() const
{
    std::vector<CSRect> obstacleRects;
    for (const CSeparatedObject& obstacle : obstacles)
        obstacleRects.push_back(obstacle.Rect());
    std::vector<CWhiteRect> whiteRects = FindWhiteRectsBetweenObstacles(obstacleRects);
    FilterWhiteRects(whiteRects);

    std::pair<std::vector<const CRectangularArea*>, std::vector<CWhiteRect>> graphInput;
    CopyArrayAndCollectPointers(graphInput, obstacles, whiteRects);
    CWhiteRectsGraph graph(graphInput.first, graphInput.second);
    CPaths paths = graph.BuildPaths(limits.MinWhiteRectWidth);
    // No factor raises a quality, so a path that its shape already puts below the cut is not looked around. A word
    // without a text quality is an error when it is scored, though, so where there is one every path is scored.
    const bool mayLeaveOutNeighbours = std::none_of(obstacles.begin(), obstacles.end(), isUnratedWord);
    for (CPath* path : paths) {
        const CQuality shapeQuality = MultiplyQualities(CalculateWidthQuality(*path), CalculateLengthQuality(*path));
        path->Quality = shapeQuality < HalfQuality && mayLeaveOutNeighbours
            ? shapeQuality
            : MultiplyQualities(shapeQuality, CalculateNeighboursQuality(*path));
    }
    RemoveLowQualityPaths(paths);
    if (limits.IsTrimmed) {
        for (CPath* path : paths)
            TrimPath(*path);
    }
    RemoveDominatedPaths(paths);

    CWhiteSeparatorsList separators;
    for (const CPath* path : paths) {
        CWhiteSeparatorListNode& node =
            *separators.AddLast(CWhiteSeparatorListNode::Create(turned(path->Rect()), orientation));
        node->SetQuality(path->Quality);
    }
    return separators;
}

// They give a gap to a row that has text on one side only, so that a strip can pass it.
void CWhiteSeparatorsByWhiteRectsFinder::addBorders()
{
    const CSRect rect = turned(text.TextRect);
    objects.emplace_back(CSRect(rect.Left - 1, rect.Top, rect.Left, rect.Bottom), TKind::Border);
    objects.emplace_back(CSRect(rect.Right, rect.Top, rect.Right + 1, rect.Bottom), TKind::Border);
}

void CWhiteSeparatorsByWhiteRectsFinder::SelectObstacles()
{
    // A speck does not break a separator.
    const int minSize = text.LineHeight / 3;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(obstacles),
        [&](const CSeparatedObject& object) { return object.Rect().LongerSide() >= minSize && !isPicture(object); });
}

// The rectangle of a picture or a frame says little about where there is white.
bool CWhiteSeparatorsByWhiteRectsFinder::isPicture(const CSeparatedObject& object) const
{
    constexpr CQuality MaxTextQualityOfLetters{589};

    const CWordFragment* word = object.SingleWord();
    if (word == nullptr)
        return false;
    if (setup.IsOnlyXInfo)
        return HasXImageObjects(*word);
    if (word->IsRectangular())
        return false;
    if (object.Kind == TKind::Word)
        return true;
    const CQuality maxTextQuality = IsSeparateLettersScript(setup.Script) ? MaxTextQualityOfLetters : HalfQuality;
    return word->TextQuality() <= maxTextQuality && word->PunctuationQuality() <= HalfQuality;
}

// Removes the spaces between words, and the gaps that only seem empty because their marks are too small for obstacles.
void CWhiteSeparatorsByWhiteRectsFinder::FilterWhiteRects(std::vector<CWhiteRect>& whiteRects) const
{
    constexpr size_t MaxMarksInGap = 1;

    CRectangularAreasMap<const CSeparatedObject> marks;
    for (const CSeparatedObject& object : objects) {
        if (const CWordFragment* word = object.SingleWord(); word && word->PunctuationQuality() >= HalfQuality)
            marks.AddObject(&object);
    }

    const Korv::rational minWidthToHeight = getMinWidthToHeight();
    std::erase_if(whiteRects, [&](const CWhiteRect& gap) {
        const CSRect& rect = gap.Rect;
        return rect.Width() < limits.MinWhiteRectWidth || rect.Width() < minWidthToHeight * rect.Height()
            || (rect.Width() <= rect.Height() && marks.GetNearbyRectObjects(rect).size() > MaxMarksInGap);
    });
}

Korv::rational CWhiteSeparatorsByWhiteRectsFinder::getMinWidthToHeight() const
{
    if (setup.IsOnlyXInfo)
        return {1, 3};
    if (orientation == TOrientation::Horizontal && IsCjkTextGraphicsType(setup.Script))
        return {1, 2};
    return {2, 3};
}

} // namespace Pagora
