/*
 * Blackens small white flaws inside dark strokes, so that text broken by pores and cracks becomes
 * solid. ProcessImage collects the regions, leaves the page alone if one of them is light, and
 * otherwise reworks them in order, each step starting from the image that the previous one
 * returned. A region's part is isolated on white, closed horizontally, searched for pores and
 * united with the page, so the rework adds black and takes none away. FillPores selects white
 * components by thickness, and IsFillablePore judges each against the components whose rectangles
 * enclose it.
 */
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"

#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionsRework.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMorphology.h"

namespace Pagora {

namespace {

// The closing joins the pieces of a stroke that a crack has split; the strokes of Thai and CJK lie too close for two.
int closingLength(TTextGraphicsType script)
{
    return script == TTextGraphicsType::Thai || IsCjkTextGraphicsType(script) ? 1 : 2;
}

// Pores are looked for in components up to this thickness, and are at most a third of it.
constexpr CPoints MaxHoledComponentThickness{10};
constexpr int MaxPoreShareDivisor = 3;

// Scripts whose letters have small counters of their own, so that a pore is told by the stroke thickness.
bool hasSmallCounters(TTextGraphicsType script)
{
    return IsCjkTextGraphicsType(script) || script == TTextGraphicsType::Thai || script == TTextGraphicsType::Arabic;
}

} // namespace

CRasterComponentsList ExtractImageRasterComponents(const Image::IImage& image, const CImageComponentsOptions& options)
{
    // In the inverted image the components are the white areas of the original, so their
    // BlackPixelCount is a number of white pixels.
    const Korv::CPtr<const Image::IImage> source = options.Invert ? InvertImage(image) : Korv::CPtr(&image);
    CRasterComponentsExtractor extractor(*source, options.Invert);
    // The limits drop small components and thin out numerous ones, and pores are both small and
    // numerous; FillPores therefore lifts them for its white pass, but not for the black one.
    if (options.WithoutLimits) {
        extractor.Params.RemoveSmallComponents = false;
        extractor.Params.ThinOutByPageArea = false;
        extractor.Params.ThinOutByFixedLimit = false;
    }
    return extractor.Extract();
}

Korv::CPtr<const Image::IImage> CPorousTextExpert::ProcessPorousStrokes(
    const Image::IImage& source, bool removeSeparators) const
{
    // Closing comes first, so that the halves of a cracked stroke are measured as one component.
    // When FillPores finds nothing to fill it returns this closed image itself, and the returned
    // pointer then keeps the temporary alive.
    return FillPores(*CloseHorizontally(source, closingLength(script)), removeSeparators);
}

Korv::CPtr<const Image::IImage> CPorousTextExpert::FillPores(const Image::IImage& source, bool removeSeparators) const
{
    const Korv::CPtr<const Image::IImage> cleaned = RemoveBlackSeparatorsFromImage(source, script, isFastMode);
    CRasterComponentsList black = ExtractImageRasterComponents(*cleaned, {});
    CRasterComponentsList white = ExtractImageRasterComponents(*cleaned, {.Invert = true, .WithoutLimits = true});

    std::vector<const CRasterComponent*> holed;
    int maxThickness = 0;
    // The cap keeps one huge component from raising the pore limit of the whole image: with a cap
    // of 40 pixels, components 25 and 300 thick give 40, and holes up to 40 / 3 = 13 thick are
    // considered.
    const int thicknessCap = std::max(1, MaxHoledComponentThickness.ToPixels(resolution));
    for (const CRasterComponent* component : ConstObjectsOf(black)) {
        if (component->Properties().LoopCount > 0) {
            holed.push_back(component);
            maxThickness = std::max(maxThickness, std::min(component->Rect().ShorterSide(), thicknessCap));
        }
    }
    // Without a component that has loops this is 0, which no hole can meet.
    const int maxPoreThickness = maxThickness / MaxPoreShareDivisor;
    std::vector<const CRasterComponent*> holes;
    for (const CRasterComponent* hole : ConstObjectsOf(white)) {
        if (hole->Rect().ShorterSide() <= maxPoreThickness)
            holes.push_back(hole);
    }
    if (holes.empty())
        return &source;

    // A white area is filled when it is enclosed, and a pore of every component that encloses it.
    const CRectangularAreasMap<const CRasterComponent> holesMap(holes);
    std::unordered_map<const CRasterComponent*, bool> isFillable;
    for (const CRasterComponent* component : holed) {
        for (const CRasterComponent* hole : holesMap.GetNearbyRectObjects(component->Rect())) {
            // Enclosure is a matter of rectangles: a hole that sticks out of the component's
            // rectangle is not judged against it.
            if (!component->Rect().Contains(hole->Rect()))
                continue;
            const bool isPore = IsFillablePore(*hole, *component);
            // The entry holds the verdicts joined by "and" so far. A hole inside both a frame and
            // a letter may be tiny for the frame yet a counter of the letter, and then stays
            // white; a hole that nothing encloses gets no entry.
            const auto [place, isNew] = isFillable.try_emplace(hole, isPore);
            if (!isNew)
                place->second = place->second && isPore;
        }
    }
    std::vector<CSRect> fills;
    for (const CRasterComponent* hole : holes) {
        if (const auto place = isFillable.find(hole); place != isFillable.end() && place->second)
            fills.push_back(hole->Rect());
    }
    // Pores are searched for on the cleaned image in either case; the flag only chooses which
    // image they are painted on.
    const Image::IImage& base = removeSeparators ? *cleaned : source;
    if (fills.empty())
        return &base;
    return PaintRegions(base, *CreateRegionFromShortRects(fills), Image::BlackColor);
}

bool CPorousTextExpert::IsFillablePore(const CRasterComponent& hole, const CRasterComponent& component) const
{
    const int64_t holeWidth = hole.Rect().Width(), holeHeight = hole.Rect().Height();
    const int64_t holePixels = hole.Properties().BlackPixelCount;
    const int64_t componentPixels = component.Properties().BlackPixelCount;
    const int64_t thickness = component.Rect().ShorterSide();
    if (!hasSmallCounters(script)) {
        // A pore is thin, or tiny beside the stroke; a counter is a good share of its letter.
        const int64_t holeThickness = std::min(holeWidth, holeHeight);
        // For a component 60 thick, a hole 3 thick passes the second test (45 < 60) and one 4
        // thick does not (60 < 60 fails).
        if (holeThickness < 3 || 15 * holeThickness < thickness)
            return true;
        // The hole's share of the black pixels is held against the component's proportions, so a
        // long component tolerates less. One of 40 by 60 with 1200 black pixels takes holes of up
        // to 26 pixels: 1800 * 26 = 46800 < 48000.
        return 30 * int64_t{component.Rect().LongerSide()} * holePixels < thickness * componentPixels;
    }
    const int64_t holeLength = std::max(holeWidth, holeHeight);
    if (30 * holeLength < thickness)
        return true;
    const CRasterProperties& properties = component.Properties();
    const int64_t strokes = std::max(properties.HorizontalStrokeCount, properties.VerticalStrokeCount);
    // Guards the division below, and a count of 0 would leave the stroke thickness without
    // meaning.
    Korv::Assert(properties.HorizontalStrokeCount >= 1 && properties.VerticalStrokeCount >= 1);
    const int64_t strokeThickness = componentPixels / strokes;
    const int64_t strokeArea = strokeThickness * strokeThickness;
    // With 600 black pixels and 30 strokes the thickness is 20 and its square 400. A solid hole of
    // 6 by 5 passes: 12 * 30 = 360 and 9 * 30 = 270 are below 400, and its length doubled, 12, is
    // below 20.
    if (12 * holePixels >= strokeArea || 9 * holeWidth * holeHeight >= strokeArea)
        return false;
    return 2 * holeLength < strokeThickness;
}

Korv::CPtr<const Image::IImage> CPorousTextExpert::ProcessImage(const IPorousTextRegions& regions) const
{
    std::vector<const IPorousTextRegion*> porous;
    for (const IPorousTextRegion* region : regions.GetAll()) {
        Korv::Assert(region != nullptr);
        // A light region keeps the whole page as it is.
        if (region->GetInverted() == 1)
            return image;
        Korv::Assert(region->GetInverted() == 0);
        // Regions are only collected here, so a light one late in the list still returns the page
        // before anything has been reworked.
        porous.push_back(region);
    }
    if (porous.empty())
        return image;
    return reworkRegions(*image, porous);
}

Korv::CPtr<const Image::IImage> CPorousTextExpert::reworkRegions(
    const Image::IImage& page, std::span<const IPorousTextRegion* const> regions) const
{
    return ReworkRegionsInOrder(page, regions,
        [this](const Image::IImage& current, const Image::IRegion& part, const IPorousTextRegion& /*region*/) {
            return reworkRegion(current, part);
        });
}

Korv::CPtr<const Image::IImage> CPorousTextExpert::reworkRegion(
    const Image::IImage& page, const Image::IRegion& region) const
{
    Korv::Assert(!region.IsEmpty());
    // Whitening the surroundings keeps strokes outside the part from being closed or joined with
    // those inside; uniting the result with the page brings the surroundings back.
    const Korv::CPtr<const Image::IImage> isolated = PaintWhiteOutsideRegion(page, region);
    return UniteRleImages(page, *ProcessPorousStrokes(*isolated, false));
}

} // namespace Pagora
