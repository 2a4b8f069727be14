#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Zintrax/Geometry/Polygon.h"

#include <array>
#include <vector>

namespace Pagora::SkewedWordsBuilderPrivate {

// The least-squares sums over black pixels, in page coordinates.
struct CPixelSums {
    double Count = 0;
    double X = 0;
    double Y = 0;
    double XY = 0;
    double XX = 0;

    // The pixels [left, right) of a row.
    void AddStroke(int left, int right, int y);
    CPixelSums& operator+=(const CPixelSums& other);
};

// A growing word, with its convex hull and the straight line that fits its ink best. It never changes: a merge makes
// a new one. A page of noise makes a hundred thousand of them, so a build takes them from a pool of its own.
class CMergeableWordFragment : public Korv::CBlockAllocated<CMergeableWordFragment, CRectangularObject> {
public:
    CMergeableWordFragment(const CRasterComponent& component, const CExtendedRleImage& source);
    CMergeableWordFragment(const CMergeableWordFragment& first, const CMergeableWordFragment& second);

    // Those of its ink, in no particular order: all that the image of the word needs of them.
    const std::vector<const CRasterComponent*>& Components() const { return components; }
    const Zintrax::Geometry::CSPolygon& Hull() const { return hull; }

    // Pixels down for each pixel to the right.
    double Slope() const { return slope; }
    // The height of the slanted band that holds the word, measured straight down. At least 1.
    int GetThickness() const { return thickness; }
    // Along the fitted line. At least 1.
    int GetLength() const { return length; }
    double GetDistanceToLine(CSPoint point) const;
    // Where the fitted line meets the left and the right side of the rectangle.
    std::array<CSPoint, 2> GetEndPoints() const;

private:
    // Only the pointers, which are all that the image of the word reads of its letters: a page of noise has a hundred
    // thousand of them.
    std::vector<const CRasterComponent*> components;
    CPixelSums sums;
    Zintrax::Geometry::CSPolygon hull;
    double slope = 0;
    double intercept = 0;
    int thickness = 1;
    int length = 1;

    void traceInk(const CRasterComponent& component, const CExtendedRleImage& source);
    void fitLine();
    void measure();
};

} // namespace Pagora::SkewedWordsBuilderPrivate
