#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"

#include "Inc/RleLines.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

Korv::CPtr<const Image::IImage> MergeImagesByRegion(
    const Image::IRegion& region, const Image::IImage& inside, const Image::IImage& outside)
{
    Korv::Assert(inside.GetInfo() == outside.GetInfo());
    const Korv::CPtr<Image::IRegion> clipped = region.Clone();
    clipped->Intersect({0, 0, outside.GetWidth(), outside.GetHeight()});
    if (clipped->IsEmpty())
        return &outside;

    const Korv::CRect bounds = clipped->GetBoundingRect();
    const Image::CRleImageReader insideReader(inside);
    const Image::CRleImageReader outsideReader(outside);
    const Korv::CPtr<Image::IImage> result = CopyImage(outside);
    Image::CRleImageWriter writer(*result);
    CRleLineBuffer mask;
    CRleLineBuffer kept;
    CRleLineBuffer taken;
    CRleLineBuffer merged;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        const CRleLine maskLine = clipped->GetRleLine(y, mask);
        if (maskLine.IsEmpty())
            continue;
        CombineRleLines(outsideReader.Line(y), maskLine, TRleOperation::Difference, kept);
        CombineRleLines(insideReader.Line(y), maskLine, TRleOperation::Intersection, taken);
        CombineRleLines(kept.Line(), taken.Line(), TRleOperation::Union, merged);
        writer.SetLine(y, merged);
    }
    return result;
}

Korv::CPtr<const Image::IImage> MergeImagesByRect(
    const CSRect& rect, const Image::IImage& inside, const Image::IImage& outside)
{
    return MergeImagesByRegion(*CreateRegionFromShortRect(rect), inside, outside);
}

Korv::CPtr<const Image::IImage> PaintWhiteOutsideRegion(const Image::IImage& image, const Image::IRegion& region)
{
    const auto outside = CreateRegionFromRect(Image::GetImageRect(image));
    outside->Subtract(region);
    return PaintRegions(image, *outside, Image::WhiteColor);
}

} // namespace Pagora
