/*
 * Works out where coordinates, rectangles, regions and angles go when a page is turned or
 * mirrored. The facts about each conversion stand in one table, traitsOf, and the methods here
 * derive their answers from it and from SwapsAxes. Regions are converted rectangle by rectangle,
 * so they follow the same rule as single rectangles.
 */
#include "ObjectsExtraction/Src/Conversion/FrameChange.h"

#include "Toolset/Images/Regions.h"

#include <cmath>

namespace Pagora {

namespace {

// The reversals are meant for the axes of the source, before any exchange of the axes.
struct CConversionTraits {
    bool ReversesX;
    bool ReversesY;
    // Where the direction of 0 degrees goes.
    int AngleOffset;
    TOrientationConversion ForTransposedPage;
};

CConversionTraits traitsOf(const CFrameChange& change)
{
    using enum TOrientationConversion;
    switch (change.Conversion()) {
    case RotateClockwise:
        // On a page 100 wide and 200 high, the point (10, 30) has its y reversed to 170, and the
        // exchange of the axes then gives (170, 10).
        return {false, true, 90, RotateCounterclockwise};
    case Rotate180:
        return {true, true, 180, Rotate180};
    case RotateCounterclockwise:
        return {true, false, 270, RotateClockwise};
    case MirrorLeftRight:
        return {true, false, 180, MirrorTopBottom};
    case MirrorTopBottom:
        // With 360 in place of 0 the mirrored angle does not go negative: 30 degrees gives 330,
        // and 0 gives 360, which fmod brings back to 0.
        return {false, true, 360, MirrorLeftRight};
    case Transpose:
        return {false, false, 90, Transpose};
    case AntiTranspose:
        return {true, true, 270, AntiTranspose};
    }
    // Reached only with a value that has no case above. The call does not return, so no result is
    // needed here.
    change.RaiseUnknownConversion();
}

} // namespace

bool CFrameChange::ReversesX() const
{
    return traitsOf(*this).ReversesX;
}

bool CFrameChange::ReversesY() const
{
    return traitsOf(*this).ReversesY;
}

CFrameChange CFrameChange::ForTransposedPage() const
{
    // On the transposed page x and y have changed places, so a left-right mirror there is a
    // top-bottom one. The owner is passed on, so that an error still points to whoever set up the
    // first change.
    return {traitsOf(*this).ForTransposedPage, page.Transposed(), owner};
}

int CFrameChange::ConvertCrossCoordinate(TOrientation orientation, int position) const
{
    // A horizontal object is measured across by y, a vertical one by x.
    return orientation == TOrientation::Horizontal ? ConvertYCoordinate(position) : ConvertXCoordinate(position);
}

CSRect CFrameChange::ConvertRectOrientation(const CSRect& rect) const
{
    // A reversal also exchanges the ends, which keeps Begin before End: columns 10 to 30 on a page
    // 100 wide become 70 to 90.
    const auto reversed = [](CInterval range, int side) { return CInterval{side - range.End, side - range.Begin}; };
    return CSRect::FromRanges(ConvertOrientation(TOrientation::Horizontal),
        ReversesX() ? reversed(rect.Columns(), page.Right) : rect.Columns(),
        ReversesY() ? reversed(rect.Rows(), page.Bottom) : rect.Rows());
}

Korv::CPtr<Image::IRegion> CFrameChange::ConvertRegion(const Image::IRegion& region) const
{
    std::vector<CSRect> rects = GetRegionShortRects(region);
    for (CSRect& rect : rects)
        rect = ConvertRectOrientation(rect);
    return CreateRegionFromShortRects(rects);
}

double CFrameChange::ConvertBarcodeAngle(double angle) const
{
    // Each reversal and the exchange of the axes is a mirror, and an odd number of mirrors turns angles round.
    const bool isMirror = (ReversesX() != ReversesY()) != SwapsAxes();
    // A clockwise turn takes 300 to 390 and so to 30. fmod keeps the sign, so a left-right mirror
    // takes 270 to -90.
    return std::fmod(traitsOf(*this).AngleOffset + (isMirror ? -angle : angle), 360);
}

} // namespace Pagora
