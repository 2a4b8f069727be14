/*
 * Tells white boxes of a form from white letters by how full they are and by the black shapes
 * inside them. IsWhiteCellsFragment drops fragments that are too sparse and then tries two tests
 * that exclude each other by component count: a row of aligned cells needs at least two
 * components, a lone cell exactly one. Both look up the black components in a cell's rectangle and
 * ask whether one of them is shaped like a character, with stricter limits for the lone cell.
 */
#include "ObjectsExtraction/Src/Zones/WhiteCells.h"

#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "Toolset/Structures/PositionSort.h"

namespace Pagora {
namespace {

using Korv::rational;

// What tells a black character from a blot: it is either sparse or has more than one stroke in many of its rows.
struct CCharacterShape {
    // An object passes by being below this density or above the stroke count that follows; it need
    // not meet both.
    rational MaxDensity;
    rational MinStrokesPerRow;
};

// A cell that has equal neighbours needs less proof than a lone box, which may well be a white letter with a hole.
constexpr CCharacterShape CharacterInRowOfCells{.MaxDensity{4, 5}, .MinStrokesPerRow{6, 5}};
constexpr CCharacterShape CharacterInLoneCell{.MaxDensity{2, 3}, .MinStrokesPerRow{4, 3}};

// At 300 pixels to the inch a character is at least 15 high, a cell at least 30 on its longer
// side, and the strokes of a cell 7.5 long on average.
constexpr rational MinCharacterInches{1, 20};
constexpr rational MinCellInches{1, 10};
constexpr rational MinMeanCellStrokeInches{1, 40};

// Shares of a cell's rectangle that are white.
constexpr rational MinCellDensity{6, 11};
// Above this share a cell in a row passes as an empty box, with no black text asked for.
constexpr rational EmptyCellDensity{17, 20};
constexpr rational MinLoneCellDensity{6, 10};
// Between the two limits for a lone cell the number of strokes has to speak for it as well.
constexpr rational SureLoneCellDensity{13, 20};
// Text in a cell cuts most of its lines in pieces.
constexpr rational MinStrokesPerLineOfFullCell{17, 10};

// The count is of the component's own pixels, which for a cell are the white ones of the page.
rational densityOf(const CRasterComponent& component)
{
    return {component.Properties().BlackPixelCount, component.Rect().Area()};
}

// A solid box gives 1. Holes and text inside it break its lines and raise the figure.
rational strokesPerLine(const CRasterComponent& component, TOrientation orientation)
{
    return {component.Properties().StrokeCount(orientation), component.Rect().Thickness(orientation)};
}

class CWhiteCellsTest {
public:
    CWhiteCellsTest(TOrientation orientation, const CRasterComponentsMap& blackComponents, int resolution) :
        orientation(orientation), blackComponents(blackComponents), resolution(resolution)
    {}

    bool AreComponentsAlignedCells(const CRasterObjectInfo& info) const;
    bool IsSingleWhiteCellWithText(const CRasterObjectInfo& info) const;

private:
    TOrientation orientation;
    const CRasterComponentsMap& blackComponents;
    int resolution;

    bool areNeighboursOnOneLine(const CSRect& earlier, const CSRect& later) const;
    bool isWhiteCellCandidate(const CRasterComponent& component) const;
    bool containsAcceptedObject(const CRasterComponent& cell, const CCharacterShape& shape) const;
    bool isTextLikeBlackObject(const CRasterComponent& object, const CCharacterShape& shape) const;
};

bool CWhiteCellsTest::AreComponentsAlignedCells(const CRasterObjectInfo& info) const
{
    if (info.ComponentCount() < 2)
        return false;

    std::vector<CSRect> cells;
    for (const auto& component : info.Components()) {
        if (isWhiteCellCandidate(*component))
            cells.push_back(component->Rect());
    }
    // Pairs are formed from neighbours in the list, so the cells must be in order along the line.
    SortByPosition(cells, StartEdge(orientation));

    int alignedPairs = 0;
    for (size_t i = 1; i < cells.size(); ++i)
        alignedPairs += areNeighboursOnOneLine(cells[i - 1], cells[i]);
    // The share is taken of all components, so those that are no cells count against the row. Of 5
    // components, 10 / 3 = 3 aligned pairs are needed; of 2, the single pair.
    return alignedPairs >= 2 * info.ComponentCount() / 3;
}

bool CWhiteCellsTest::IsSingleWhiteCellWithText(const CRasterObjectInfo& info) const
{
    if (info.ComponentCount() != 1)
        return false;

    const CRasterComponent& cell = *info.Components().front();
    const rational density = densityOf(cell);
    // A density of 0.55 fails at once, 0.62 needs at least 1.7 strokes per line, and 0.65 goes
    // straight to the search for black text.
    if (density < MinLoneCellDensity)
        return false;
    if (density < SureLoneCellDensity && strokesPerLine(cell, orientation) < MinStrokesPerLineOfFullCell)
        return false;
    return containsAcceptedObject(cell, CharacterInLoneCell);
}

// For cells 60 thick the edges may differ by 4 and the wall between them may be 10. Below 30 a
// shift of one pixel is still allowed. Cells that overlap along the line pass the wall test, as
// their gap is negative.
bool CWhiteCellsTest::areNeighboursOnOneLine(const CSRect& earlier, const CSRect& later) const
{
    const CInterval a = earlier.Across(orientation);
    const CInterval b = later.Across(orientation);
    const int thickness = std::min(a.Length(), b.Length());
    const int maxShift = std::max(1, thickness / 15);
    const int maxWall = thickness / 6;
    return std::abs(a.Begin - b.Begin) <= maxShift && std::abs(a.End - b.End) <= maxShift
        && later.Along(orientation).Begin - earlier.Along(orientation).End <= maxWall;
}

bool CWhiteCellsTest::isWhiteCellCandidate(const CRasterComponent& component) const
{
    if (component.Rect().LongerSide() < (resolution * MinCellInches).Trunc())
        return false;

    const CRasterProperties& properties = component.Properties();
    const rational density = densityOf(component);
    const rational minMeanStroke = resolution * MinMeanCellStrokeInches;
    // Multiplying by the stroke count spares a division: with a mean of 7.5, 10 strokes need 75
    // pixels. Thin outlines fail here.
    if (density < MinCellDensity || properties.BlackPixelCount < minMeanStroke * properties.StrokeCount(orientation))
        return false;
    return density > EmptyCellDensity || containsAcceptedObject(component, CharacterInRowOfCells);
}

bool CWhiteCellsTest::containsAcceptedObject(const CRasterComponent& cell, const CCharacterShape& shape) const
{
    // The test is against the cell's rectangle, so an object in a notch of its outline counts as
    // inside too.
    const auto inside = GetObjectsInsideRect(cell.Rect(), blackComponents);
    return std::any_of(inside.begin(), inside.end(),
        [&](const CRasterComponent* object) { return isTextLikeBlackObject(*object, shape); });
}

bool CWhiteCellsTest::isTextLikeBlackObject(const CRasterComponent& object, const CCharacterShape& shape) const
{
    const CSRect& rect = object.Rect();
    if (rect.Height() < (resolution * MinCharacterInches).Trunc())
        return false;

    // A character such as 1 or l is solid and has one stroke per row, so it would fail both other
    // tests. A shape 6 wide and 20 high is let through here.
    const bool isUprightStroke = 2 * rect.Width() <= rect.Height();
    return isUprightStroke || densityOf(object) < shape.MaxDensity
        || strokesPerLine(object, TOrientation::Horizontal) > shape.MinStrokesPerRow;
}

} // namespace

bool IsWhiteCellsFragment(const CWordFragment& fragment, const CRasterComponentsMap& blackComponents, int resolution)
{
    const CRasterObjectInfo* info = fragment.RasterInfo();
    // Without raster data there is nothing to measure, and the word is kept as text. So is one
    // whose white fills less than half of its rectangle.
    if (info == nullptr || int64_t{2} * info->Properties().BlackPixelCount < fragment.Rect().Area())
        return false;

    const CWhiteCellsTest test(fragment.Orientation(), blackComponents, resolution);
    return test.AreComponentsAlignedCells(*info) || test.IsSingleWhiteCellWithText(*info);
}

} // namespace Pagora
