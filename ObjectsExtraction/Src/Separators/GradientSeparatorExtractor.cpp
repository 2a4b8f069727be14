/*
 * Finds separators that show as bands in the gradient images, and treats them together with the
 * edges of born-digital objects. ExtractInRect starts from the object edges, adds the bands of
 * each orientation, removes what other separators, text or the page border explain, merges
 * collinear pieces and rates the result. It also sets the edge images that findBands, rate and
 * GetGradientImage read, so they depend on it having run. The page's black and dotted separators
 * and its words are only read here and have to be ready beforehand.
 */
#include "ObjectsExtraction/Src/Separators/GradientSeparatorExtractor.h"

#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "ObjectsExtraction/Src/Raster/ExtendedGradientsCalculator.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Separators/GradientSeparatorRating.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/RleMorphology.h"
#include "Toolset/Statistics/IntervalTools.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <numbers>

namespace Pagora {
namespace {

// The gradient of an edge is a thicker band than the rule that would be drawn there.
constexpr Korv::rational MinBandRatio = 4;
constexpr CQuality MinFinalQuality{307};

// A black separator covers an edge with the larger share of its length, or with the smaller if no long end is left.
constexpr CQuality MinCoveringBlackQuality{341};
constexpr Korv::rational SureBlackCoverage{4, 5};
constexpr Korv::rational MinBlackCoverage{3, 4};
constexpr CPoints LongUncoveredEnd{30};
// Were the smaller share not below the larger, the test of the uncovered ends could never decide
// anything.
static_assert(MinBlackCoverage < SureBlackCoverage);

constexpr Korv::rational MaxDottedCoverage{3, 4};

// An edge along text is that of its letters, unless a long part of it is free.
constexpr Korv::rational MaxTextCoverage{3, 5};
constexpr CPoints LongFreeLength{108};
constexpr CPoints WordMargin{1, 2};
constexpr CQuality MinSeparateLettersTextQuality{709};
// In the other scripts a doubtful word counts too, if it is about as high as the page's lines.
constexpr CQuality MinTextQuality{256};
constexpr CQuality SureTextQuality{640};
constexpr Korv::rational MinHeightToLine{1, 4};
constexpr int MaxHeightToLine = 2;

// The edges of the sheet itself are no separators.
constexpr CPoints PageMargin{6};

constexpr CPoints CollinearTolerance{2};

// How much of the separator's length the extents cover together.
int coveredLength(const CGradientSeparator& separator, std::vector<CInterval> extents)
{
    const CInterval along = separator.Along();
    // An extent wholly outside the separator comes out reversed, such as 120 to 100 for one from
    // 120 to 140 against a separator from 0 to 100. It counts as empty and is erased before the
    // union. Overlapping extents count once: 10 to 50 and 40 to 70 cover 60.
    for (CInterval& extent : extents)
        extent = {std::max(extent.Begin, along.Begin), std::min(extent.End, along.End)};
    std::erase_if(extents, [](CInterval extent) { return extent.IsEmpty(); });
    return GetUnionLength(std::move(extents));
}

bool isCoveredByDottedSeparators(const CGradientSeparator& separator, const CDottedSeparators& dottedSeparators)
{
    std::vector<CInterval> extents;
    for (const CDottedSeparator* dotted : dottedSeparators.GetNearbyRectObjects(separator.Rect())) {
        Korv::Assert(dotted->Orientation() == separator.Orientation());
        if (dotted->Quality() >= MinSeparatorQuality)
            extents.push_back(dotted->Along());
    }
    // Several dotted separators may cover the edge together, whereas a black one has to do so
    // alone.
    return coveredLength(separator, std::move(extents)) > MaxDottedCoverage * separator.Length();
}

// Deskewing leaves a wedge along each side of the page.
CSRect withoutSkewMargin(const CSRect& rect, double slope)
{
    if (rect.IsEmpty() || slope == 0)
        return rect;
    const auto margin = [slope](int sideLength, int extent) {
        // A side 3000 long at a slope of 0.02 gives a margin of 30. The cap of a quarter leaves at
        // least half of the rect, which the assertion below relies on.
        return static_cast<int>(std::min(sideLength * slope / 2, extent / 4.0));
    };
    const int dx = margin(rect.Height(), rect.Width());
    const int dy = margin(rect.Width(), rect.Height());
    Korv::Assert(dx >= 0 && dy >= 0 && rect.Width() > 2 * dx && rect.Height() > 2 * dy);
    return rect.Inflated(-dx, -dy);
}

CSRect innerRectOf(const CGradientSeparatorExtractor::CPage& page)
{
    // The angle is in degrees. Its sign is dropped, because the wedges are cut from all sides
    // alike.
    const double slope = std::abs(std::tan(page.SkewAngle.ToDouble() * std::numbers::pi / 180));
    const int margin = PageMargin.ToPositivePixels(page.Resolution);
    // Once for the turn either way.
    return withoutSkewMargin(withoutSkewMargin(page.Rect, slope), slope).Inflated(-margin, -margin);
}

void removeOutside(const CSRect& innerRect, CGradientSeparatorsList& separators)
{
    // Only the position across must lie within the inner rect; the ends of a separator may run on
    // into the margin.
    separators.DeleteIf([&innerRect](const CGradientSeparatorListNode& separator) {
        return !innerRect.Intersects(separator.Rect())
            || !innerRect.Across(separator->Orientation()).Contains(separator->Across());
    });
}

bool areCollinear(const CGradientSeparator& a, const CGradientSeparator& b, int tolerance)
{
    if (a.Rect().Contains(b.Rect()) || b.Rect().Contains(a.Rect()))
        return true;
    // Both edges add to the shift, so a difference in thickness counts as much as a displacement.
    // The negated overlap is the gap between the two, which must be below the tolerance.
    const int shift = std::abs(a.Across().Begin - b.Across().Begin) + std::abs(a.Across().End - b.Across().End);
    return -SignedOverlap(a.Along(), b.Along()) < tolerance && shift <= tolerance;
}

void mergeCollinear(TOrientation orientation, int tolerance, CGradientSeparatorsList& separators)
{
    using CNode = CGradientSeparatorListNode;
    const auto across = [](const CNode* node) { return node->Object().Across(); };
    const auto tryAbsorb = [tolerance](CNode& target, CNode& source) {
        if (!areCollinear(target.Object(), source.Object(), tolerance))
            return false;
        MergeGradientSeparators(target, source);
        source.Detach();
        return true;
    };

    // Both walks below stop by position, which works only on a sorted list.
    SortByPosition(separators, StartEdge(Across(orientation)));
    for (CNode* current = separators.First(); current != nullptr; current = current->Next()) {
        Korv::Assert(current->Object().Orientation() == orientation);
        for (CNode* previous = current->Prev();
             previous != nullptr && across(current).Begin <= across(previous).End + tolerance;
             previous = previous->Prev()) {
            // The current node has just been detached, so the walk goes on from the one that
            // absorbed it. The grown separator is then compared with those before it and, further
            // down, again with those after it.
            if (tryAbsorb(*previous, *current))
                current = previous;
        }
        // The step to the next node is taken before the call, since an absorbed node leaves the
        // list and its link can no longer be followed.
        for (CNode* next = current->Next(); next != nullptr && across(next).Begin <= across(current).Begin + tolerance;)
            tryAbsorb(*current, *std::exchange(next, next->Next()));
    }
}

CGradientSeparatorListNode::CPtr createSeparatorNode(const CBlackSeparator& band)
{
    CGradientSeparatorListNode::CPtr node = CreateEmptyGradientSeparatorNode(band.Orientation());
    node->Object().SetRect(band.Rect());
    node->Object().SetQuality(band.Quality());
    return node;
}

CGradientStrengths strengthsOf(const IGradientImages& images)
{
    const CGradientStrengths stored{images.GetLowStrength(), images.GetTypicalStrength()};
    // Images of the first stored form carry none, but were made by the same calculation.
    if (stored.Low == CGradientImages::UnknownStrength && stored.Typical == CGradientImages::UnknownStrength)
        return {CExtendedGradientsCalculator::LowStrength, CExtendedGradientsCalculator::TypicalStrength};
    return stored;
}

} // namespace

CGradientSeparatorExtractor::CGradientSeparatorExtractor(const CPage& page) :
    page(page), scale(page.HalvingCount > 0 ? PowerOfTwo(page.HalvingCount) : 1)
{}

CGradientSeparatorExtractor::CResult CGradientSeparatorExtractor::ExtractInRect(const Image::IRegion& region)
{
    // The object edges need no gradient images, so they are returned even when the region is empty
    // or the page has no such images.
    CResult result{.Separators = createBornDigitalEdges(), .Bands = {}};
    if (region.IsEmpty() || page.GradientImages == nullptr)
        return result;

    const Korv::CPtr<const IGradientImages> restricted = page.GradientImages->CreateRestrictedCopy(region);
    Korv::Assert(restricted != nullptr);
    // An edge runs across its gradient.
    edgeImages = {.Horizontal = &Korv::NotNull(restricted->GetVerticalGradientImage()),
        .Vertical = &Korv::NotNull(restricted->GetHorizontalGradientImage())};

    for (const TOrientation orientation : BothOrientations) {
        CGradientSeparatorsList& separators = result.Separators[orientation];
        // The bands are handed out as found, including those whose separators are dropped below.
        result.Bands[orientation] = findBands(orientation, region);
        for (const CBlackSeparatorListNode& band : result.Bands[orientation])
            separators.AddLast(createSeparatorNode(band.Object()));
        DropLowQualitySeparators(separators);
        // Removal comes before merging, so that an edge of letters cannot be joined to a real one
        // and survive as part of it. Rating comes last, because it has to judge the merged
        // separators by their whole length.
        removeDuplicates(orientation, separators);
        removeOutside(innerRectOf(page), separators);
        mergeCollinear(orientation, CollinearTolerance.ToPixels(page.Resolution), separators);
        rate(orientation, separators);
        DropLowQualitySeparators(separators, MinFinalQuality);
    }
    return result;
}

Korv::CPtr<const Image::IImage> CGradientSeparatorExtractor::GetGradientImage() const
{
    // Both images are set together, so one test is enough. They are null until ExtractInRect has
    // got past its early return.
    if (edgeImages.Horizontal == nullptr)
        return nullptr;
    const auto united = UniteRleImages(*edgeImages.Horizontal->GetImage(), *edgeImages.Vertical->GetImage());
    return ScaleImageByPowerOfTwo(*united, page.HalvingCount);
}

bool CGradientSeparatorExtractor::IsCoveredByBlackSeparators(
    const CGradientSeparator& separator, const CBlackSeparators& blackSeparators, int resolution)
{
    const CInterval along = separator.Along();
    const int longEnd = LongUncoveredEnd.ToPositivePixels(resolution);
    const auto covers = [&](const CBlackSeparator* black) {
        Korv::Assert(black->Orientation() == separator.Orientation());
        if (black->Quality() < MinCoveringBlackQuality)
            return false;
        // For a length of 1000 and long ends from 125, an overlap of 850 covers at once. One of
        // 780 does so if 110 is left at each end, but not if 220 is left at one end.
        const int overlap = Overlap(along, black->Along());
        return overlap > (SureBlackCoverage * along.Length()).Round()
            || (overlap >= (MinBlackCoverage * along.Length()).Round() && black->Along().Begin - along.Begin < longEnd
                && along.End - black->Along().End < longEnd);
    };
    // The gradient of a rule lies beside it.
    const CSRect touching = separator.Rect().Inflated(separator.Orientation(), 0, 1);
    return std::ranges::any_of(blackSeparators.GetNearbyRectObjects(touching), covers);
}

CGradientSeparatorsLists CGradientSeparatorExtractor::createBornDigitalEdges() const
{
    CGradientSeparatorsLists separators;
    if (page.XGradientSeparators == nullptr)
        return separators;

    CGradientSeparatorsList edges;
    CXObjectsExpert(page.Resolution)
        .CreateGradientSeparatorsFromObjectEdges(*page.XGradientSeparators, page.Rect, edges);
    while (CGradientSeparatorListNode* edge = edges.First()) {
        // Object edges carry no band quality, and the best one takes them past the first quality
        // filter in ExtractInRect. They are rated later with the others.
        edge->Object().SetQuality(BestQuality);
        // Adding the node to its new list takes it out of edges, and this is what ends the loop.
        separators[edge->Object().Orientation()].AddLast(edge);
    }
    for (const TOrientation orientation : BothOrientations)
        removeDuplicates(orientation, separators[orientation]);
    return separators;
}

CBlackSeparatorsList CGradientSeparatorExtractor::findBands(
    TOrientation orientation, const Image::IRegion& region) const
{
    const Image::IImage& image = Korv::NotNull(edgeImages[orientation]->GetImage());
    const CBlackSeparatorsLowLevelExtractor extractor(image, *TransposeBWImage(image), region);
    CBlackSeparatorsList bands = extractor.Extract(
        {.Orientation = orientation, .MinRatio = MinBandRatio, .ExclusionMode = TExclusionMode::Clip});
    if (page.HalvingCount > 0) {
        for (CBlackSeparatorListNode& band : bands) {
            // The region describes the band at the scale of the image and would not match the
            // changed rect.
            band->SetRegion(nullptr);
            band->SetRect(ScaleRectByRational(band.Rect(), 1 / scale));
        }
    }
    return bands;
}

void CGradientSeparatorExtractor::removeDuplicates(TOrientation orientation, CGradientSeparatorsList& separators) const
{
    // One explanation is enough to drop an edge. The black and dotted lists must exist for an
    // orientation as soon as there is an edge to test.
    separators.DeleteIf([&](const CGradientSeparatorListNode& node) {
        const CGradientSeparator& separator = node.Object();
        return IsCoveredByBlackSeparators(separator, Korv::NotNull(page.BlackSeparators[orientation]), page.Resolution)
            || isCoveredByDottedSeparators(separator, Korv::NotNull(page.DottedSeparators[orientation]))
            || isAlongText(separator);
    });
}

bool CGradientSeparatorExtractor::isAlongText(const CGradientSeparator& separator) const
{
    const int margin = WordMargin.ToPixels(page.Resolution);
    const CSRect around = separator.Rect().Inflated(margin, margin);
    std::vector<CInterval> extents;
    for (const CWordFragment* word : Korv::NotNull(page.Words).GetNearbyRectObjects(around)) {
        if (isTextEvidence(*word))
            extents.push_back(word->Rect().Along(separator.Orientation()));
    }
    const int covered = coveredLength(separator, std::move(extents));
    // Both limits must hold. If 450 pixels make a long free length, an edge of 1000 with 700
    // covered belongs to the text, while one of 2000 with 1400 covered stays, as 600 are free.
    return covered > MaxTextCoverage * separator.Length()
        && separator.Length() - covered < LongFreeLength.ToPixels(page.Resolution);
}

bool CGradientSeparatorExtractor::isTextEvidence(const CWordFragment& word) const
{
    if (IsSeparateLettersScript(page.Script))
        return word.TextQuality() >= MinSeparateLettersTextQuality;
    const int height = word.Rect().Height();
    // At a line height of 40, heights from 10 to 80 fit. A word outside that range, such as a
    // speck or a large blot, needs the sure quality.
    const bool fitsLines = MinHeightToLine * page.LineHeight <= height && height <= MaxHeightToLine * page.LineHeight;
    return word.TextQuality() >= (fitsLines ? MinTextQuality : SureTextQuality);
}

void CGradientSeparatorExtractor::rate(TOrientation orientation, CGradientSeparatorsList& separators) const
{
    const CGradientRleImage& edges = *edgeImages[orientation];
    // The strengths have to be measured before the scoring, which weighs them against those of the
    // whole page. The scale is passed along because the image may be a halved one.
    MeasureGradientStrengths(edges, scale, separators);
    // The length of the image is converted in the same way as the bands, so that it can be
    // compared with the lengths of the separators.
    const CSRect imageRect = ScaleRectByRational(CSRect(Image::GetImageRect(*edges.GetImage())), 1 / scale);
    ScoreGradientSeparators(strengthsOf(*page.GradientImages), imageRect.Length(orientation), separators);
}

} // namespace Pagora
