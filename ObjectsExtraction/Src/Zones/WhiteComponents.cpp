/*
 * Supplies white components with their rules taken out, and the region of the large black areas.
 * When lines are wanted, the image is inverted so that white can be searched like ink, lines are
 * found in both directions, the sure ones are painted over, and the components are read from what
 * is left. The lines must be found before the painting, which destroys them.
 */
#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"

#include "ObjectsExtraction/Src/Separators/BlackSeparatorsLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Text/ExactRegionCalculator.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

// A line below this quality is still reported, but its white also stays among the components.
constexpr CQuality SureLineQuality{768};
// The letters of a Thai word would pass for one thick line.
constexpr CPoints MaxThaiLineThickness{6};
// A black component is large when it has the ink of such a box.
constexpr CPoints LargeComponentHeight{10};
constexpr CPoints LargeComponentWidth{20};

// The horizontal ones come first.
CBlackSeparatorsList findLines(
    const Image::IImage& inverted, const Image::IImage& transposedInverted, TTextGraphicsType script)
{
    // The region is the whole image, so lines are looked for everywhere in it.
    const CBlackSeparatorsLowLevelExtractor extractor(
        inverted, transposedInverted, *CreateRegionFromRect(Image::GetImageRect(inverted)));

    CBlackSeparatorsList lines;
    for (const TOrientation orientation : BothOrientations) {
        CBlackSeparatorsLowLevelExtractor::CParams params{.Orientation = orientation};
        if (script == TTextGraphicsType::Thai && orientation == TOrientation::Horizontal)
            params.MaxThickness = MaxThaiLineThickness;
        lines.Append(extractor.Extract(params));
    }
    return lines;
}

// One pixel of slack is allowed: in an image 100 high a horizontal line counts when it begins at 0
// or 1, or ends at 99 or 100.
bool runsAlongBorder(const CBlackSeparator& line, const CSRect& imageRect)
{
    return line.Across().Begin <= 1 || line.Across().End >= imageRect.Thickness(line.Orientation()) - 1;
}

// White is the background of an inverted image, so painting a line white removes it and separates
// the blobs that it joined.
Korv::CPtr<Image::IImage> eraseSureLines(
    const Image::IImage& inverted, const CBlackSeparatorsList& lines, bool isPhoto, CRasterComponentsList& borderLines)
{
    const CSRect imageRect(Image::GetImageSize(inverted));
    // The edges of a photographed line are blurred.
    const int margin = isPhoto ? 1 : 0;

    const auto painting = CreatePaintRegions();
    for (const CBlackSeparatorListNode& line : lines) {
        if (line->Quality() < SureLineQuality)
            continue;
        // The added margin can reach past the edge of the image, hence the clipping.
        const CSRect rect = line.Rect().Inflated(line->Orientation(), 0, margin) & imageRect;
        // Paper along the border can pass for a line. Painted out, it would be missing from the
        // components, so it is handed back as one of them.
        if (runsAlongBorder(line.Object(), imageRect))
            borderLines.AddLast(CRasterComponentListNode::Create(rect, line->Properties()));
        painting->Add(*CreateRegionFromShortRect(rect), Image::WhiteColor);
    }
    return RunPaintingTransformer(inverted, *painting);
}

} // namespace

CComponentsWithRasters ExtractRegionBlackSeparatorsAndComponents(const CZoneSearch& search, const Image::IImage& image,
    TComponentRaster raster, CBlackSeparatorsList* whiteLines, const Image::IImage* transposedImage)
{
    // With no lines to paint out, the white is read from the image itself, and the inverted image is never made.
    if (whiteLines == nullptr)
        return CRasterComponentsExtractor(image, TComponentPixels::White).ExtractInStartOrder(raster);

    Korv::CPtr<Image::IImage> inverted = InvertImage(image);
    // Inverting the transposed image is cheaper than transposing the inverted one.
    const Korv::CPtr<const Image::IImage> transposedInverted =
        transposedImage != nullptr ? InvertImage(*transposedImage) : TransposeBWImage(*inverted);
    // The transposed image must show the same area as the image, with width and height swapped.
    Korv::Assert(Image::GetImageSize(*transposedInverted) == Image::GetImageSize(image).Transposed());
    CBlackSeparatorsList lines = findLines(*inverted, *transposedInverted, search.Script);
    CRasterComponentsList borderLines;
    // Whether this is a photo is asked of the image as it came, not of its inverted copy.
    inverted = eraseSureLines(*inverted, lines, IsPhotoImage(image), borderLines);
    whiteLines->Append(lines);

    CComponentsWithRasters white =
        CRasterComponentsExtractor(*inverted, /*isInverted=*/true).ExtractInStartOrder(raster);
    // These go to the end, so the order by start holds just for the components before them.
    white.Components.Append(borderLines);
    return white;
}

Korv::CPtr<Image::IRegion> BuildLargeBlackComponentsRegion(
    const CZoneSearch& search, const CComponentsWithRasters& black)
{
    // With 4 pixels to a point this is 40 * 80 = 3200 pixels. It is ink that counts, so a thin
    // frame around a big area may stay below it.
    const int64_t minPixelCount = int64_t{search.Pixels(LargeComponentHeight)} * search.Pixels(LargeComponentWidth);
    CWordFragmentsList large;
    for (const CRasterComponentListNode& component : black.Components) {
        if (component->Properties().BlackPixelCount >= minPixelCount)
            large.AddLast(CreateWordFragmentNodeFromComponent(component.Object(), TOrientation::Horizontal));
    }
    // Outside fast mode the components must have come with their run-length image; without it this
    // stops on the null check.
    if (!search.IsFastMode)
        CExactRegionCalculator(Korv::NotNull(black.RleImage)).Calculate(large);

    const auto region = CreateRegion();
    std::vector<CSRect> rects;
    for (const CWordFragmentListNode& fragment : large) {
        // Rectangles are collected and united together at the end, while exact shapes are added
        // one at a time.
        if (fragment->IsRectangular())
            rects.push_back(fragment.Rect());
        else
            region->Unite(*fragment->OwnRegion());
    }
    region->Unite(*CreateRegionFromShortRects(rects));
    return region;
}

} // namespace Pagora
