/*
 * Picks the fragments that have a large component with enough white in it, has an image made of
 * each one's own pixels, and turns that into a region at the fragment's place. An image with too
 * many strokes is simplified first, and if that is not enough, the plain rectangle serves as the
 * region.
 */
#include "ObjectsExtraction/Src/Text/ExactRegionCalculator.h"

#include "Inc/Points.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMorphology.h"
#include "Toolset/Images/WordFragmentImagesCreator.h"

namespace Pagora {

namespace {

// Nothing fits between the strokes of a smaller component.
constexpr CPoints MinShorterSide{18};
constexpr CPoints MinLongerSide{45};
// A region of more strokes, such as that of a halftone, is too costly to work with.
constexpr int MaxStrokeCount = 50000;
// Such an image has its gaps of up to this share of its height filled.
constexpr int HeightsPerClosedGap = 15;

bool needsExactRegion(const CWordFragment& fragment, int resolution)
{
    const int minShorterSide = MinShorterSide.ToPixels(resolution);
    const int minLongerSide = MinLongerSide.ToPixels(resolution);
    // One such component is enough. Black may fill at most nine tenths of it, so 18000 of the
    // 20000 pixels in a 200 by 100 rectangle still pass.
    return std::ranges::any_of(fragment.Components(), [&](const CRasterComponent* component) {
        const CSRect& rect = component->Rect();
        return rect.ShorterSide() >= minShorterSide && rect.LongerSide() >= minLongerSide
            && 10 * int64_t{component->Properties().BlackPixelCount} <= 9 * rect.Area();
    });
}

bool hasTooManyStrokes(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    int count = 0;
    // Stops at the first row that takes the count over the limit, so a dense image is not read to
    // its end.
    for (int y = 0; y < reader.Height() && count <= MaxStrokeCount; ++y)
        count += reader.Line(y).StrokeCount();
    return count > MaxStrokeCount;
}

Korv::CPtr<Image::IRegion> buildRegion(const CSRect& rect, Image::IImage& image)
{
    if (hasTooManyStrokes(image)) {
        // An image 300 pixels high has gaps of up to 20 closed. This changes the image itself, so
        // the second count sees the merged strokes.
        CloseHorizontalGapsInPlace(image, std::max(1, image.GetHeight() / HeightsPerClosedGap));
        if (hasTooManyStrokes(image))
            return CreateRegionFromShortRect(rect);
    }
    Korv::CPtr<Image::IRegion> region = CreateRegionFromBWImage(image);
    // The region starts out in the image's own coordinates and has to be moved to where the
    // fragment lies.
    region->Offset(rect.Left, rect.Top);
    return region;
}

} // namespace

void CExactRegionCalculator::Calculate(CWordFragmentsList& fragments) const
{
    const int resolution = Image::GetImageResolution(Korv::NotNull(image.GetImage()));
    std::vector<CWordFragment*> selected;
    for (CWordFragmentListNode& node : fragments) {
        if (needsExactRegion(node.Object(), resolution))
            selected.push_back(&node.Object());
    }
    CWordFragmentImagesCreator(image, std::move(selected))
        .CreateImages([](CWordFragment& fragment, Korv::CPtr<Image::IImage> own) {
            fragment.SetRegion(buildRegion(fragment.Rect(), *own));
        });
}

} // namespace Pagora
