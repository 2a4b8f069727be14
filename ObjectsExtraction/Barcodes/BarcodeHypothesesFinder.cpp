// The stage of the barcode detector that turns a segmentation into hypotheses on the page.
#include "ObjectsExtraction/Barcodes/BarcodeClasses.h"
#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"
#include "ObjectsExtraction/Barcodes/BarcodeMask.h"
#include "ObjectsExtraction/Barcodes/HypothesesPostprocessor.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMeasures.h"

#include <limits>

namespace Pagora {

namespace {

// Smaller components are specks of the mask.
constexpr int MaxSpeckMaskPixels = 20;
// An outline over this many tenths of the mask makes a large hypothesis, which stands for the whole page.
constexpr int LargeOutlineTenths = 6;
// A component so sparse and so wide may be a frame round the patch rather than a barcode.
constexpr int MinFrameSparseness = 3;
constexpr int FrameOutlineTenths = 8;
constexpr double MaxAngle = 45;

// False for the head's ratio of 0, for which the callers skip growing altogether, and true for the
// finder's 0.15.
bool isPositiveMarginRatio(float marginRatio)
{
    return marginRatio > std::numeric_limits<float>::epsilon();
}

// Into [-45, 45] degrees: a rectangle turned by a quarter is the same rectangle.
double normalizeAngle(double angle)
{
    // For example, 100 becomes 10 and -50 becomes 40. Both -45 and 45 are left as they are,
    // although they describe the same rectangle.
    while (angle < -MaxAngle)
        angle += 90;
    while (angle > MaxAngle)
        angle -= 90;
    return angle;
}

// Half of the difference, rounded away from zero for positive values and toward zero otherwise.
int getHalf(int value)
{
    return value >= 1 ? (value + 1) / 2 : value / 2;
}

Korv::CRect scaleRect(const Korv::CRect& rect, int scale)
{
    return {rect.Left * scale, rect.Top * scale, rect.Right * scale, rect.Bottom * scale};
}

} // namespace

void CBarcodeDetector::FindHypotheses(const CBarcodeSegmentation& segmentation, const CBarcodeTypeSet& requestedTypes,
    int scale, float margin, CBarcodeHypotheses& hypotheses) const
{
    Korv::Assert(margin >= 0);
    Korv::Assert(!requestedTypes.IsEmpty());
    const Korv::CPtr<Image::IImage> mask = CreateBarcodeMask(segmentation);
    // Without a mask there is nothing to add, and the caller's list keeps what it held.
    if (mask == nullptr)
        return;
    const std::vector<Korv::CPtr<Image::IRegion>> components =
        CreateImageTransformationServices()->FindConnectedAreas(*mask);
    // The postprocessor works on the hypotheses of this pass alone.
    CBarcodeHypotheses found;
    const bool isFramed = buildComponentHypotheses(*mask, components, margin, found);
    // Must come before finishHypotheses, which moves the regions to page pixels: the class scores
    // are read from the segmentation's planes, and a region outside its frame fails an assertion
    // there.
    RankBarcodeClasses(segmentation, found);
    // Takes in all the components, even the specks and frames that gave no hypothesis.
    const Korv::CPtr<Image::IRegion> componentsRegion = buildComponentsRegion(components, scale, margin);
    finishHypotheses(*mask, *componentsRegion, requestedTypes, scale, margin, isFramed, found);
    hypotheses.insert(hypotheses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

bool CBarcodeDetector::buildComponentHypotheses(const Image::IImage& mask,
    std::span<const Korv::CPtr<Image::IRegion>> components, float margin, CBarcodeHypotheses& hypotheses) const
{
    Korv::Assert(Image::IsBWImage(mask));
    const Korv::CRect maskRect = Image::GetImageRect(mask);
    const auto maskArea = static_cast<double>(maskRect.Area());
    bool isFramed = false;
    for (const Korv::CPtr<Image::IRegion>& component : components) {
        const int blackCount = CountBlackPixelsInRegion(mask, *component);
        if (blackCount <= MaxSpeckMaskPixels)
            continue;
        const Image::CRotatedRect rotated = component->GetRotatedBoundingRect();
        const CRectCorners outline =
            isPositiveMarginRatio(margin) ? ExpandRotatedRect(rotated.Corners, margin) : rotated.Corners;
        Zintrax::Geometry::CPolygon polygon(std::vector<Korv::CPoint>(outline.begin(), outline.end()));
        const double outlineArea = GetOutlineArea(polygon);
        // The area is that of the grown outline before it is clipped to the mask. In a mask of
        // 10000 pixels an outline of 6000 is already large, since 60000 >= 6 * 10000.
        const bool isLarge = 10 * outlineArea >= LargeOutlineTenths * maskArea;
        // Both tests must hold. In a mask of 10000 pixels, a component of 3000 black pixels with
        // an outline of 8500 is suspect, as 9000 < 10000 and 85000 > 80000; with 3400 black pixels
        // it is not, however wide it is.
        if (MinFrameSparseness * blackCount < maskArea && 10 * outlineArea > FrameOutlineTenths * maskArea) {
            isFramed = IsFramedMask(mask);
            if (isFramed)
                continue;
        }
        const Korv::CPtr<Image::IRegion> region = CreateRegion();
        region->SetPolygon(outline);
        // Growing can push the outline over the edge of the mask, while ranking needs a region
        // within the segmentation. The polygon keeps its unclipped corners.
        region->Intersect(maskRect);
        hypotheses.push_back({.Region = region,
            .Polygon = std::move(polygon),
            .IsLarge = isLarge,
            .Angle = normalizeAngle(rotated.Angle)});
    }
    return isFramed;
}

// Takes each component from mask pixels to the pixels of the network's input, grows it there and
// maps it to the page. Scaling and growing change a region in place, so they are done on a clone.
Korv::CPtr<Image::IRegion> CBarcodeDetector::buildComponentsRegion(
    std::span<const Korv::CPtr<Image::IRegion>> components, int scale, float margin) const
{
    const Image::ICompoundCoordinatesConverter& converter = images.GetConverter();
    const Korv::CPtr<Image::IRegion> united = CreateRegion();
    for (const Korv::CPtr<Image::IRegion>& component : components) {
        const Korv::CPtr<Image::IRegion> grown = component->Clone();
        grown->Scale(scale, scale);
        if (isPositiveMarginRatio(margin)) {
            // Measured after scaling, so the margin is in input pixels. The cast drops the
            // fraction: a margin of 4.5 grows the region by 4.
            const auto growth = static_cast<int>(GetRotatedRectMargin(margin, grown->GetRotatedBoundingRect().Corners));
            grown->Grow(growth, growth);
        }
        united->Unite(*converter.ToSource(*grown));
    }
    return united;
}

void CBarcodeDetector::finishHypotheses(const Image::IImage& mask, const Image::IRegion& componentsRegion,
    const CBarcodeTypeSet& requestedTypes, int scale, float margin, bool isFramed, CBarcodeHypotheses& hypotheses) const
{
    Korv::Assert(scale >= 1);
    // Mapping comes first because the sparseness test counts black pixels of the page image under
    // each region, which must therefore be in page pixels.
    mapHypothesesToPage(scale, hypotheses);
    removeSparseHypotheses(hypotheses);
    CHypothesesPostprocessor postprocessor(
        images.BWImage(), mask, componentsRegion, margin, requestedTypes, isFramed, hypotheses);
    postprocessor.Run();
}

void CBarcodeDetector::mapHypothesesToPage(int scale, CBarcodeHypotheses& hypotheses) const
{
    const Image::ICompoundCoordinatesConverter& converter = images.GetConverter();
    const Korv::CRect pageRect = Image::GetImageRect(images.GrayImage());
    for (CBarcodeHypothesis& hypothesis : hypotheses) {
        std::vector<Korv::CPoint>& points = hypothesis.Polygon.GetWritableVertices();
        const Korv::CPtr<Image::IRegion> outline = CreateRegion();
        outline->SetPolygon(points);
        // Taken from the outline before the loop below overwrites the polygon's vertices, which
        // `points` refers to, with page coordinates.
        const Korv::CRect bounds = converter.ToSource(scaleRect(outline->GetBoundingRect(), scale));
        for (Korv::CPoint& point : points)
            point = converter.ToSource(Korv::CPoint{point.X * scale, point.Y * scale});

        const Korv::CPtr<Image::IRegion> region = CreateRegion();
        if (hypothesis.IsLarge) {
            // Only the region becomes the whole page; the polygon still holds the mapped outline.
            region->SetRect(pageRect);
        } else {
            // The mapped polygon, centred on and grown to the mapped bounds, which a turn of the frame keeps.
            region->SetPolygon(points);
            const Korv::CRect polygonBounds = region->GetBoundingRect();
            // With bounds from 100 to 125 and a polygon from 102 to 122, dx is getHalf(5) = 3. The
            // offset of 100 - 102 + 3 = 1 moves the polygon to 103, and growing by 3 gives 100 to
            // 126. The left edges meet, and an odd difference costs one pixel too many rather than
            // too few.
            const int dx = getHalf(bounds.Width() - polygonBounds.Width());
            const int dy = getHalf(bounds.Height() - polygonBounds.Height());
            region->Offset(bounds.Left - polygonBounds.Left + dx, bounds.Top - polygonBounds.Top + dy);
            region->Grow(dx, dy);
            region->Intersect(pageRect);
        }
        hypothesis.Region = region;
    }
}

void CBarcodeDetector::removeSparseHypotheses(CBarcodeHypotheses& hypotheses) const
{
    // Runs from the back, so that erasing an entry shifts only those already tested. The test
    // precedes the decrement, so an empty list is never entered and the unsigned index is not used
    // after wrapping.
    for (size_t i = hypotheses.size(); i-- > 0;) {
        if (CountBlackPixelsInRegion(images.BWImage(), *hypotheses[i].Region) <= MaxSparseBlackPixels)
            hypotheses.erase(hypotheses.begin() + static_cast<ptrdiff_t>(i));
    }
}

} // namespace Pagora
