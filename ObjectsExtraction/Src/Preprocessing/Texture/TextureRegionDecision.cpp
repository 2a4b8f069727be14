/*
 * Turns the cells of a search into texture regions, choosing each region's kind from how the
 * cell's black grows under dilation and from how its areas join at corners. Cells whose dots may
 * be dotted print are set aside until the other cells are decided. They are then joined into
 * groups, and a group whose dilated image reads as text gives no regions. The remaining groups
 * give one coarse region for each cell, unless its elements are too large.
 */
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureRegionDecision.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Preprocessing/RegionImageMerging.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/SmallBlackAreas.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {
namespace {

// A component no larger than this is a dot, not a letter.
constexpr CPoints SmallComponentSize{2};
constexpr int MinSmallComponentPixels = 4;
// Groups with fewer components on the dilated image are taken for texture without a look at their
// words.
constexpr int MinGroupComponents = 5;
// Text qualities that tell print, for scripts of separate letters and for the others.
constexpr CQuality SureSeparateLettersText{918};
constexpr CQuality SureOtherText{921};
constexpr CQuality GoodSeparateLettersText{229};
constexpr CQuality GoodOtherText{460};
constexpr int MinGoodWordsForText = 11;

// Keeps the element limits measured when the cell was set aside, so that its region can be made
// later without another scan.
struct CDeferredCell {
    CSRect Rect;
    int ElementSize = 0;
    int ElementMass = 0;
};

struct CLineStatistics {
    int64_t Runs = 0;
    int64_t Pixels = 0;
};

// The runs of the rectangle's lines that reach into it, and their pixels inside it.
CLineStatistics countRunsAndPixels(const Image::IImage& image, const CSRect& rect)
{
    CLineStatistics statistics;
    const Image::CRleImageReader reader(image);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        // A run that crosses a side counts as a whole run, but only its inner pixels are added: a
        // run from 90 to 110 in a rectangle from 100 to 200 gives one run and 10 pixels.
        for (const CRleStroke stroke : reader.Line(y).Crossing(rect.Left, rect.Right)) {
            ++statistics.Runs;
            statistics.Pixels += std::min<int>(stroke.End, rect.Right) - std::max<int>(stroke.Start, rect.Left);
        }
    }
    return statistics;
}

// The typical element of a cell, from the areas that the calculator has seen.
struct CElementLimits {
    int Mass = 0;
    int Size = 0;
};

// Mass comes from the pixel counts and Size from the extents, the two measures that
// CreateTextureRegion holds against its limits.
CElementLimits elementLimitsOf(const CSmallConnectedBlackAreasPropertiesCalculator& calculator)
{
    return {.Mass = calculator.FindMainPeakEnd(calculator.PixelCountHistogram(), false),
        .Size = calculator.FindMainPeakEnd(calculator.ExtentHistogram(), true)};
}

class CTextureRegionDecider {
public:
    CTextureRegionDecider(
        const CTextureSearchContext& context, const CTextureSearchImages& images, const CWholeImageAreas& wholeImage) :
        context(context),
        images(images), wholeImage(wholeImage)
    {}

    void Run(const CTextureCells& cells, ITextureRegions& regions);

private:
    const CTextureSearchContext& context;
    const CTextureSearchImages& images;
    const CWholeImageAreas& wholeImage;
    // Filled by decideCellRegion and read by decideDeferredGroups. It is not cleared, so a decider
    // serves a single Run.
    std::vector<CDeferredCell> deferred;

    // The areas of the rectangle under a connectivity, taken from the small-area passes when it is the whole image:
    // those passes scanned that very rectangle on the same grid.
    template<int Connectivity>
    CMeasuredAreas measureAreas(const CSRect& rect) const;

    Korv::CPtr<ITextureRegion> decideCellRegion(CTextureCell& cell);
    void decideDeferredGroups(ITextureRegions& regions) const;
    bool isTextLikeGroup(const Image::IRegion& group) const;
    CRasterComponentsList extractComponentsInRegion(const Image::IRegion& group, const Image::IImage& image) const;
    CWordFragmentsList buildClassifiedWords(const CRasterComponentsList& components) const;
};

void CTextureRegionDecider::Run(const CTextureCells& cells, ITextureRegions& regions)
{
    for (const auto& cell : cells) {
        if (auto region = decideCellRegion(*cell))
            AppendRegion(regions, region.Get());
    }
    // Groups can be formed only when all cells have been seen, so their regions come last in the
    // list.
    if (!deferred.empty())
        decideDeferredGroups(regions);
}

template<int Connectivity>
CMeasuredAreas CTextureRegionDecider::measureAreas(const CSRect& rect) const
{
    static_assert(Connectivity == 4 || Connectivity == 8);
    if (rect == context.Grid.ImageRect())
        return Connectivity == 4 ? wholeImage.With4Connectivity : wholeImage.With8Connectivity;
    CSmallConnectedBlackAreasPropertiesCalculator calculator = CreateSmallAreasCalculator(context);
    const int count = Connectivity == 4
        ? ProcessBlackAreasWith4Connectivity(context.AreasGrid(), images.Searched, rect, calculator)
        : ProcessBlackAreasWith8Connectivity(context.AreasGrid(), images.Searched, rect, calculator);
    return {std::move(calculator), count};
}

// Null means either that the cell gives no region or that it has been deferred. The tests run in
// order, and each relies on the earlier ones having failed.
Korv::CPtr<ITextureRegion> CTextureRegionDecider::decideCellRegion(CTextureCell& cell)
{
    // The counts must belong to the cell's present rectangle before the growths and the clean-dot
    // test are read.
    MeasureCellBlackPixels(images.Searched, images.DilatedBy2, images.DilatedBy4, cell);
    const int64_t growth2 = cell.Growth2();
    const int64_t growth4 = cell.Growth4();
    const CSRect& rect = cell.Rect;
    // A wide dilation that grows the black by less than five quarters of the narrow one's growth
    // marks a fine pattern: with Growth2 at 1000, a Growth4 of 1249 passes and 1250 does not.
    if (4 * growth4 < 5 * growth2) {
        const CElementLimits limits = elementLimitsOf(measureAreas<4>(rect).Statistics);
        const int kind = IsCleanDotCell(context.Options.IsAggressiveMode, cell) ? 3 : 2;
        return CreateTextureRegion(context, rect, kind, limits.Mass, limits.Size);
    }

    const auto [calculator8, count8] = measureAreas<8>(rect);
    const CElementLimits limits8 = elementLimitsOf(calculator8);
    const CLineStatistics searched = countRunsAndPixels(images.Searched, rect);
    const CLineStatistics dilated = countRunsAndPixels(images.Dilated, rect);
    const int64_t mass = calculator8.SmallPixelSum();
    // Estimates the mass of the small areas after dilation by adding the pixels that dilation
    // gained. With a mass of 1000, 1200 pixels before and 5200 after, it is 5000, which lies
    // between 3 and 18 times the mass; 5200 also lies between 3 and 9 times 1200, so the cell is
    // deferred if the black fills under two fifths of it and enough runs remain.
    const int64_t grownMass = mass - searched.Pixels + dilated.Pixels;
    // Dots that a dilation makes grow as much as the strokes of small print may be print: they are decided by group.
    if (!context.Options.IsInverted && 3 * mass < grownMass && grownMass < 18 * mass
        && 3 * searched.Pixels < dilated.Pixels && dilated.Pixels < 9 * searched.Pixels
        && 5 * dilated.Pixels < 2 * rect.Area() && 4 * dilated.Runs > searched.Runs) {
        deferred.push_back({.Rect = rect, .ElementSize = limits8.Size, .ElementMass = limits8.Mass});
        return nullptr;
    }
    // Growth ratios from five quarters up to one and a half are coarse at once, which spares the
    // scan with 4-connectivity.
    if (2 * growth4 < 3 * growth2)
        return CreateTextureRegion(context, rect, 0, limits8.Mass, limits8.Size);

    const auto [calculator4, count4] = measureAreas<4>(rect);
    // Elements that touch at corners are separate under 4-connectivity but joined under 8. Against
    // 100 areas, 89 joined ones mean touching elements and 90 do not. The limits then come from
    // the separate elements, since the joined ones would look too large.
    if (10 * int64_t{count8} < 9 * int64_t{count4}) {
        const CElementLimits limits4 = elementLimitsOf(calculator4);
        return CreateTextureRegion(context, rect, 1, limits4.Mass, limits4.Size);
    }
    // With both counts zero the test above fails as well, and a cell without areas must not become
    // a region.
    if (count8 <= 0)
        return nullptr;
    return CreateTextureRegion(context, rect, 0, limits8.Mass, limits8.Size);
}

void CTextureRegionDecider::decideDeferredGroups(ITextureRegions& regions) const
{
    // Growing by a pixel makes neighbours overlap: cells from 0 to 100 and from 100 to 200 become
    // -1 to 101 and 99 to 201, and so fall into one connected part.
    std::vector<Korv::CRect> grown;
    for (const CDeferredCell& cell : deferred)
        grown.push_back(cell.Rect.ToRect().Inflated(1, 1));
    for (const auto& group : CreateRegionFromRects(grown)->GetConnectedParts()) {
        const CSRect bounds(group->GetBoundingRect());
        if (isTextLikeGroup(*group))
            continue;
        // A cell lies wholly inside the part made from its own grown rectangle, so it belongs to
        // one group and gives at most one region. The bounds are compared first as the cheaper
        // test.
        for (const CDeferredCell& cell : deferred) {
            if (!cell.Rect.Intersects(bounds) || !group->Intersects(cell.Rect.ToRect()))
                continue;
            if (auto region = CreateTextureRegion(context, cell.Rect, 0, cell.ElementMass, cell.ElementSize))
                AppendRegion(regions, region.Get());
        }
    }
}

// Looks for letters that appear only when dilation closes the gaps between dots. The early tests
// reject groups by component sizes, before the costly building and classifying of words.
bool CTextureRegionDecider::isTextLikeGroup(const Image::IRegion& group) const
{
    CRasterComponentsList components = extractComponentsInRegion(group, images.Dilated);
    if (components.Count() < MinGroupComponents)
        return false;

    const int smallLimit = GetSmallComponentLimit(context.Resolution);
    int64_t smallArea = 0;
    int64_t largeArea = 0;
    // The predicate also sums the areas, so it must run once for each node. Only the large
    // components stay in the list, and the words are built from those.
    components.DeleteIf([&](const CRasterComponentListNode& node) {
        const bool isSmall = node.Rect().LongerSide() <= smallLimit;
        (isSmall ? smallArea : largeArea) += node.Rect().Area();
        return isSmall;
    });
    // Small components may cover at most a tenth of what the large ones do: against 5000, 500
    // passes and 501 means texture. A group with no large components fails here too.
    if (10 * smallArea > largeArea)
        return false;

    int64_t undilatedLargeArea = 0;
    // Large components that exist before dilation are not made of dots. They may reach a fifth of
    // the dilated large area and a twentieth of the group; beyond either, the group is texture.
    for (const auto& node : extractComponentsInRegion(group, images.Searched)) {
        if (node.Rect().LongerSide() > smallLimit)
            undilatedLargeArea += node.Rect().Area();
    }
    if (5 * undilatedLargeArea > largeArea || 20 * undilatedLargeArea > group.GetArea())
        return false;

    const bool isSeparateLetters = IsSeparateLettersScript(context.Options.Script);
    const CQuality sureText = isSeparateLetters ? SureSeparateLettersText : SureOtherText;
    const CQuality goodText = isSeparateLetters ? GoodSeparateLettersText : GoodOtherText;
    int goodCount = 0;
    int badCount = 0;
    int64_t goodArea = 0;
    int64_t goodPixels = 0;
    int64_t badPixels = 0;
    for (const auto& node : buildClassifiedWords(components)) {
        const CWordFragment& word = node.Object();
        // One word of sure quality settles the matter, whatever the other words are.
        if (word.TextQuality() > sureText)
            return true;
        // A word without raster information adds no pixels but still counts as a word and, if
        // good, by its area.
        const int pixels = word.RasterInfo() != nullptr ? word.Properties().BlackPixelCount : 0;
        if (word.TextQuality() > goodText) {
            ++goodCount;
            goodArea += word.Rect().Area();
            goodPixels += pixels;
        } else {
            ++badCount;
            badPixels += pixels;
        }
    }
    // Any one of these signs is enough. The comparisons are strict, so a group that yields no
    // words has zero on both sides and is texture.
    return 3 * goodArea > group.GetArea() || goodCount > badCount || goodPixels > badPixels
        || goodCount >= MinGoodWordsForText;
}

CRasterComponentsList CTextureRegionDecider::extractComponentsInRegion(
    const Image::IRegion& group, const Image::IImage& image) const
{
    // Black outside the group is painted over first, so that it cannot join the components inside.
    return CRasterComponentsExtractor(*PaintWhiteOutsideRegion(image, group)).Extract();
}

CWordFragmentsList CTextureRegionDecider::buildClassifiedWords(const CRasterComponentsList& components) const
{
    const TTextGraphicsType script = context.Options.Script;
    const bool isCjk = IsCjkTextGraphicsType(script);
    const bool isAggressive = context.Options.IsAggressiveMode;
    CWordsBuilderingParams params;
    params.Resolution = context.Resolution;
    params.TextGraphicsType = script;
    // The same choice goes to the builder and the classifier, so that words are built and judged
    // alike.
    params.UseLowResClassifiers = context.Options.IsFastMode || isCjk;
    params.IsAggressiveMode = isAggressive;
    params.BuildLetters = isCjk || isAggressive;
    // Taken from the page as given, not from the dilated image that the components come from.
    params.IsPhoto = IsPhotoImage(*context.Page);
    if (isCjk)
        params.MinFragmentHeight = CPoints{1};
    if (isAggressive)
        params.MaxGapToHeight *= 2;

    CWordFragmentsList words;
    BuildWordFragmentsFromNodes(CWordsBuilder(params), components, words);
    // The caller reads text qualities, so the words must be classified before they are returned.
    if (!words.IsEmpty()) {
        CObjectClassifier(context.Resolution,
            {.UseLowResClassifiers = params.UseLowResClassifiers, .AggressiveMode = isAggressive}, script)
            .Classify(words);
    }
    return words;
}

} // namespace

int GetSmallComponentLimit(int resolution)
{
    // Two points are about 8 pixels at 300 dpi but fewer than 3 at 100 dpi, where the floor of 4
    // takes over.
    return std::max(SmallComponentSize.ToPixels(resolution), MinSmallComponentPixels);
}

// Expects the cell's area counts, run counts and black pixels to be filled in already. The first
// test that applies decides.
bool IsCleanDotCell(bool isAggressiveMode, const CTextureCell& cell)
{
    constexpr uint32_t FewAreas = 15;
    constexpr uint32_t ManyAreas = 144;
    constexpr uint32_t CrowdedAreas = 108;
    constexpr int64_t ShortRunsPerDilatedRun = 80;
    if (isAggressiveMode)
        return false;
    // So few areas pass without a look at runs or blackness.
    if (cell.Small8Areas < FewAreas)
        return true;
    if (cell.Small8Areas > ManyAreas)
        return false;
    // From 109 to 144 areas, 4-connectivity must find at least twice as many: 120 areas need 240,
    // since 239 halves to 119.
    if (cell.Small8Areas > CrowdedAreas && cell.Small4Areas / 2 < cell.Small8Areas)
        return false;
    // There must be more than 80 short runs for each one left after dilation: 99 against 8000
    // passes, 100 does not. A cell with neither kind of run is rejected.
    if (ShortRunsPerDilatedRun * cell.DilatedShortRuns >= int64_t{cell.ShortRuns})
        return false;
    if (2 * int64_t{cell.BlackPixels} < cell.Rect.Area())
        return false;
    // Stricter than the five quarters that admit a cell to the fine kinds: with Growth2 at 700,
    // Growth4 may reach 799 but not 800.
    return 7 * cell.Growth4() < 8 * cell.Growth2();
}

// Appends to the regions already in the list. The whole-image areas must come from the same
// searched image and grid, since they stand in for a scan of a cell that covers the page.
void DecideTextureRegions(const CTextureSearchContext& context, const CTextureSearchImages& images,
    const CWholeImageAreas& wholeImage, const CTextureCells& cells, ITextureRegions& regions)
{
    CTextureRegionDecider(context, images, wholeImage).Run(cells, regions);
}

} // namespace Pagora
