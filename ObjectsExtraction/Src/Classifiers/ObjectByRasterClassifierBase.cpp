/*
 * Rebuilds a fragment on a coarser grid from its image and cuts fragment images out of the lent
 * page raster. One halving count sets the image scale, the divisor of the position and the new
 * resolution, so the three always agree. The rebuilt fragment takes its rectangle and statistics
 * from the components traced in the shrunken image, not from the old fragment.
 */
#include "ObjectsExtraction/Src/Classifiers/ObjectByRasterClassifierBase.h"

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

namespace {

CRasterComponentsList extractAllComponents(const Image::IImage& image)
{
    CRasterComponentsExtractor extractor(image);
    extractor.Params.RemoveSmallComponents = false;
    extractor.Params.ThinOutByPageArea = false;
    extractor.Params.ThinOutByFixedLimit = false;
    return extractor.Extract();
}

} // namespace

// The limit itself is halved too: 239 gives 0, 240 gives 1 (120), and 600 gives 2 (600, 300, 150).
int GetHalvingsBelow240(int resolution)
{
    constexpr int ResolutionLimit = 240;
    int halvings = 0;
    while (resolution >> halvings >= ResolutionLimit)
        ++halvings;
    return halvings;
}

std::vector<CObjectClassificationResult> CObjectByRasterClassifierBase::ClassifyArray(
    std::span<const CWordFragment* const> fragments)
{
    std::vector<CObjectClassificationResult> results;
    results.reserve(fragments.size());
    for (const CWordFragment* fragment : fragments)
        results.push_back(Classify(*fragment));
    return results;
}

std::optional<CReducedFragment> CObjectByRasterClassifierBase::ReduceBelow240(
    const Image::IImage& image, const CWordFragment& fragment) const
{
    const int halvings = GetHalvingsBelow240(resolution);
    const int factor = 1 << halvings;
    // The padding does not depend on the position, so equal shapes are reduced alike wherever they lie.
    const auto padded = AddImageMargins(image, {.Left = factor - 1, .Top = factor - 1}, Image::WhiteColor);
    const CRasterComponentsList components = extractAllComponents(*ScaleImageByPowerOfTwo(*padded, halvings));
    // Without a component there is neither a rectangle nor a statistic to build a fragment from.
    if (components.IsEmpty())
        return std::nullopt;

    const auto reduced = CreateWordFragmentNode(fragment.IsInverted(), fragment.Orientation());
    for (const CRasterComponentListNode& component : components) {
        // Component rectangles count from the image's corner, so they are moved to the fragment's
        // place on the coarser page: at factor 4, a left edge of 1003 becomes 250.
        reduced->Object().UniteRect(
            component.Rect().Shifted(fragment.Rect().Left / factor, fragment.Rect().Top / factor));
        AddRasterComponentInfo(*reduced, component.Object());
    }
    return CReducedFragment{&reduced->Object(), resolution / factor};
}

Korv::CPtr<const Image::IImage> CObjectByRasterClassifierBase::CreateOrientedImage(const CWordFragment& fragment) const
{
    // Needs both a lent page raster and a fragment with raster info.
    const auto image = Korv::NotNull(pageRaster).CreateImage(fragment.Rect(), Korv::NotNull(fragment.RasterInfo()));
    return fragment.IsVertical() ? TransposeBWImage(*image) : image;
}

} // namespace Pagora
