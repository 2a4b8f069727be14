/*
 * Picks candidate squares of a grid laid over the page, first by counting small components and
 * later by rating the words over them. BuildMatrixZones and BuildZonesRegion each lay a fresh
 * grid, so the second does not depend on what the first has dropped. In the second, dense zones go
 * first, ClassifyZone sets the kind of the others, those not rated as dot-matrix print are
 * deleted, and CMatrixZoneBuilder works on the rest with the large blocking areas as its guide.
 * The free functions at the end give area and overlap measures that the text tests share.
 */
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExtractor.h"

#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixZoneBuilder.h"
#include "Platform/Objects/FuzzyInterval.h"
#include "Platform/Objects/QualityUnion.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

namespace {

// The side of a zone, 72 pixels at 300 dpi.
constexpr CPoints ZoneSide{432, 25};
// A zone of dot-matrix print holds many components smaller than a letter.
constexpr CPoints MaxDotComponentSize{16};
// A zone with 14 such components is dropped, one with 15 stays.
constexpr int MinDotComponentsPerZone = 15;
// A zone blacker than this is a picture or a rule.
constexpr Korv::rational MaxZoneBlackShare{6, 10};
// Words from the first height on are too tall for dot-matrix print, and from the second on are no words at all.
constexpr CPoints MinTallWordHeight{16};
constexpr CPoints MaxUsableWordHeight{50};
// Dots read as punctuation below the first height, and as letters from the second on.
constexpr CPoints DotHeight{6};
constexpr CPoints LetterHeight{10};
// A zone is rated only when its words cover this share of it.
constexpr int MinCoverageDivisor = 75;
// A zone below the first quality blocks its neighbours, one from there up to the second is dropped
// without blocking, and one from the second on is kept.
constexpr CQuality MinDoubtfulZoneQuality{102};
constexpr CQuality MinDotMatrixZoneQuality{614};
// Regions are large from a quarter square inch on.
constexpr double MinLargePartSquareInches = 0.25;

// Text and punctuation qualities of a word, and how they share its overlap between text and dots.
constexpr CQuality SureTextQuality{768};
constexpr CQuality MinTextQuality{460};
constexpr CQuality PunctuationThreshold{512};

// A resolution below 2 counts as one pixel per inch, which keeps the division from zero. At 300
// dpi 22500 pixels give 0.25.
double squareInches(int64_t area, int resolution)
{
    const double side = resolution < 2 ? 1.0 : resolution;
    return static_cast<double>(area) / (side * side);
}

// Rounds down, so the two shares of an overlap can add up to less than the whole: of 99 pixels, 95
// percent gives 94 and 5 percent gives 4.
int64_t percentOf(int64_t value, int percent)
{
    return value * percent / 100;
}

// How much of a word's overlap with a zone counts as text, in percent, by how it reads as text and as dots; the rest
// counts as dots.
int textSharePercent(CQuality text, CQuality dots)
{
    if (text > SureTextQuality)
        return 100;
    if (text > MinTextQuality)
        return dots <= PunctuationThreshold ? 95 : 60;
    // Weak text without a strong sign of dots still leans to text. A word that reads as nothing at
    // all counts wholly as text, and so against dot-matrix print.
    if (dots <= PunctuationThreshold)
        return text <= WorstQuality ? 100 : 70;
    // Text of at most 460 with dots above 512 is the one case that counts wholly as dots.
    return 0;
}

bool isLargePart(const Image::IRegion& part, int resolution)
{
    return squareInches(part.GetArea(), resolution) >= MinLargePartSquareInches;
}

// The bounding rectangles of the large parts.
Korv::CPtr<Image::IRegion> getLargePartsBounds(const Image::IRegion& region, int resolution)
{
    // The notch of an L-shaped part is covered too, since its bounding rectangle is taken.
    const Korv::CPtr<Image::IRegion> bounds = CreateRegion();
    for (const Korv::CPtr<Image::IRegion>& part : region.GetConnectedParts()) {
        if (isLargePart(*part, resolution))
            bounds->Unite(part->GetBoundingRect());
    }
    return bounds;
}

} // namespace

CMatrixPrinterExtractor::CMatrixPrinterExtractor(
    int resolution, const CSRect& pageRect, const Image::IRegion* processingRegion, TTextGraphicsType script) :
    CDebugInfoLogger(resolution),
    resolution(resolution), pageRect(pageRect), processingRegion(processingRegion), script(script)
{}

// Can be 0 at a very low resolution, which the callers take as no grid. The loops of AddGridZones
// step by this side and would not advance with 0.
int CMatrixPrinterExtractor::GetZoneSide() const
{
    return ZoneSide.ToPixels(resolution);
}

CMatrixZonesList CMatrixPrinterExtractor::AddGridZones() const
{
    CMatrixZonesList zones;
    const int side = GetZoneSide();
    if (side == 0)
        return zones;
    // Cells are laid from 0, 0, and the last column and row are cut at the page edge: with a side
    // of 72, a page 200 wide gives 0 to 72, 72 to 144 and 144 to 200.
    for (int top = 0; top < pageRect.Height(); top += side) {
        for (int left = 0; left < pageRect.Width(); left += side) {
            const Korv::CRect cell{
                left, top, std::min(left + side, pageRect.Width()), std::min(top + side, pageRect.Height())};
            if (processingRegion == nullptr || processingRegion->Intersects(cell))
                zones.AddLast(std::make_unique<CMatrixZone>(cell));
        }
    }
    return zones;
}

CMatrixPrinterExtractor::CComponentZones CMatrixPrinterExtractor::BuildMatrixZones(
    const CRasterComponentsList& components) const
{
    CComponentZones found;
    // Region stays null here, so a caller must look at IsFound before using it. With a grid but no
    // crowded zone it is an empty region instead.
    if (GetZoneSide() == 0)
        return found;
    CMatrixZonesList zones = AddGridZones();
    CRectangularAreasMap<const CRasterComponent> map;
    for (const CRasterComponent* component : ConstObjectsOf(components)) {
        if (pageRect.Contains(component->Rect()))
            map.AddObject(component);
    }
    const int maxDotSize = MaxDotComponentSize.ToPositivePixels(resolution);
    // A coarse first filter: the map's nearby components are counted without an exact overlap
    // test. The longer side decides, so a long thin rule is no dot.
    zones.DeleteIf([&](const CMatrixZone& zone) {
        const auto nearby = map.GetNearbyRectObjects(zone.Rect());
        const auto dots = std::ranges::count_if(
            nearby, [&](const CRasterComponent* component) { return component->Rect().LongerSide() < maxDotSize; });
        return dots < MinDotComponentsPerZone;
    });
    const Korv::CPtr<Image::IRegion> united = UniteZoneRects(zones);
    found.IsFound = !united->IsEmpty();
    found.Region = united->Clone();
    // At 300 dpi a full zone is 72 by 72 pixels, or 0.0576 square inch. Five joined zones make a
    // large part, four do not, and it takes 18 zones in such parts to reach a square inch.
    found.IsLarge = !IsSmallerThanSquareInch(*GetLargeRegionParts(*united, resolution), resolution);
    return found;
}

Korv::CPtr<Image::IRegion> CMatrixPrinterExtractor::BuildZonesRegion(
    const CWordFragmentsList& words, const Image::IImage& image) const
{
    CMatrixZonesList zones = AddGridZones();
    if (GetZoneSide() == 0)
        return CreateRegion();
    // Dense zones go before the rating, so a picture removed here can neither block other zones
    // nor be kept.
    removeDenseZones(zones, image);
    const Korv::CPtr<Image::IRegion> blocking = classifyZones(zones, words);

    // Only large blocking parts keep the rated zones apart.
    const Korv::CPtr<Image::IRegion> guide = getLargePartsBounds(*blocking, resolution);
    // Removes even well-rated zones within the bounds of a large blocking part, so a stray
    // dot-like zone amid other print is not kept.
    zones.DeleteIf([&](const CMatrixZone& zone) { return guide->Intersects(zone.Rect().ToRect()); });
    CMatrixZoneBuilder(guide).Build(zones);
    return UniteZoneRects(zones);
}

void CMatrixPrinterExtractor::removeDenseZones(CMatrixZonesList& zones, const Image::IImage& image) const
{
    zones.DeleteIf([&](const CMatrixZone& zone) {
        const int64_t black = CountBlackPixelsInShortRect(image, zone.Rect());
        // Multiplied out to stay in whole numbers. In a zone of 5184 pixels, 3110 black ones give
        // 31100 against 31104 and it stays; 3111 remove it.
        return black * MaxZoneBlackShare.Denominator() > MaxZoneBlackShare.Numerator() * zone.Rect().Area();
    });
}

Korv::CPtr<Image::IRegion> CMatrixPrinterExtractor::classifyZones(
    CMatrixZonesList& zones, const CWordFragmentsList& words) const
{
    const int minTallHeight = MinTallWordHeight.ToPositivePixels(resolution);
    const int maxUsableHeight = MaxUsableWordHeight.ToPositivePixels(resolution);
    CRectangularAreasMap<const CWordFragment> tallWords, usableWords;
    for (const CWordFragment* word : ConstObjectsOf(words)) {
        const int height = word->Rect().Height();
        // A word above the usable height neither blocks a zone nor counts in its rating. A tall
        // word that passes goes into both maps.
        if (height > maxUsableHeight || !pageRect.Contains(word->Rect()))
            continue;
        usableWords.AddObject(word);
        if (height > minTallHeight)
            tallWords.AddObject(word);
    }
    const Korv::CPtr<Image::IRegion> blocking = CreateRegion();
    for (CMatrixZone* zone = zones.First(); zone != nullptr;) {
        // Read before the switch, since the zone may be deleted in it.
        CMatrixZone* next = zone->Next();
        ClassifyZone(*zone, tallWords, usableWords);
        switch (zone->Kind) {
        case CMatrixZone::TKind::Blocking:
            blocking->Unite(zone->Rect().ToRect());
            delete zone;
            break;
        case CMatrixZone::TKind::Doubtful:
        case CMatrixZone::TKind::Sparse:
            delete zone;
            break;
        case CMatrixZone::TKind::DotMatrix:
            break;
        default:
            Korv::Assert(false);
        }
        zone = next;
    }
    return blocking;
}

// Sets the kind on every path. A tall word decides at once, then too little coverage, then the
// product of two qualities: the share of dots and the median word height.
void CMatrixPrinterExtractor::ClassifyZone(CMatrixZone& zone,
    const CRectangularAreasMap<const CWordFragment>& tallWords,
    const CRectangularAreasMap<const CWordFragment>& usableWords) const
{
    const CSRect& rect = zone.Rect();
    for (const CWordFragment* word : tallWords.GetNearbyRectObjects(rect)) {
        if (WordTouchesRect(*word, rect)) {
            zone.Kind = CMatrixZone::TKind::Blocking;
            return;
        }
    }
    const int area = rect.Height() * rect.Width();
    const int dotHeight = DotHeight.ToPositivePixels(resolution);
    const int letterHeight = LetterHeight.ToPositivePixels(resolution);
    // The overlap of each word is shared out between text and dots.
    int64_t textArea = 0, dotArea = 0;
    std::vector<int> heights;
    for (const CWordFragment* word : usableWords.GetNearbyRectObjects(rect)) {
        if (!WordTouchesRect(*word, rect))
            continue;
        const int64_t overlap = GetWordOverlapArea(*word, rect);
        const int height = word->Rect().Height();
        // The two ramps meet at 6 points and do not overlap. Below that, a small height
        // strengthens the reading as dots; above it, a growing height strengthens the reading as
        // text, in full from 10 points on.
        const CQuality letterLike = RisingRamp(height, dotHeight, letterHeight);
        const CQuality dotLike = FallingRamp(height, 0, dotHeight);
        const CQuality text = UniteQualities(word->TextQuality(), MultiplyQualities(dotLike.Complement(), letterLike));
        const CQuality dots =
            UniteQualities(word->PunctuationQuality(), MultiplyQualities(letterLike.Complement(), dotLike));
        heights.push_back(height);
        const int textPercent = textSharePercent(text, dots);
        textArea += percentOf(overlap, textPercent);
        dotArea += percentOf(overlap, 100 - textPercent);
    }
    if (textArea + dotArea < area / MinCoverageDivisor) {
        zone.Kind = CMatrixZone::TKind::Sparse;
        return;
    }
    // An edge cell of fewer than 75 pixels has a coverage limit of 0, so it can come here without
    // words.
    const int medianHeight = heights.empty() ? 0 : GetMedian(heights);
    const double medianPoints = medianHeight * 72.0 / resolution;
    // Dot-matrix print reads as tiny specks: a fair share of dots among the text, and a small median height.
    const int64_t high = (20 * textArea + 99) / 100, low = 5 * textArea / 100;
    // With a text area of 1000 the quality rises from a dot area of 50 to one of 200, so 125 lies
    // halfway.
    const CQuality dotsQuality = RisingRamp(dotArea, low, high);
    // Full marks go to a median of 0.1 to 2 points and none from 8 points on, so a zone of mostly
    // larger words ends up as blocking.
    const CQuality heightQuality = CDoubleFuzzyInterval(0.0, 0.1, 2.0, 8.0).GetQuality(medianPoints);
    const CQuality quality = MultiplyQualities(heightQuality, MultiplyQualities(dotsQuality, BestQuality));
    if (quality < MinDoubtfulZoneQuality)
        zone.Kind = CMatrixZone::TKind::Blocking;
    else if (quality < MinDotMatrixZoneQuality)
        zone.Kind = CMatrixZone::TKind::Doubtful;
    else
        zone.Kind = CMatrixZone::TKind::DotMatrix;
}

Korv::CPtr<Image::IRegion> GetLargeRegionParts(const Image::IRegion& region, int resolution)
{
    const Korv::CPtr<Image::IRegion> large = CreateRegion();
    for (const Korv::CPtr<Image::IRegion>& part : region.GetConnectedParts()) {
        if (isLargePart(*part, resolution))
            large->Unite(*part);
    }
    return large;
}

bool IsSmallerThanSquareInch(const Image::IRegion& region, int resolution)
{
    return squareInches(region.GetArea(), resolution) < 1.0;
}

bool WordTouchesRect(const CWordFragment& word, const CSRect& rect)
{
    if (!word.Rect().Intersects(rect))
        return false;
    // The own region is read just for words that are not rectangular, and after the cheaper
    // rectangle test.
    return word.IsRectangular() || word.OwnRegion()->Intersects(rect.ToRect());
}

int64_t GetWordOverlapArea(const CWordFragment& word, const CSRect& rect)
{
    if (word.IsRectangular())
        return (word.Rect() & rect).Area();
    return word.Rect().Intersects(rect) ? word.OwnRegion()->GetAreaInside(rect.ToRect()) : 0;
}

int64_t GetWordArea(const CWordFragment& word)
{
    return word.IsRectangular() ? word.Rect().Area() : word.OwnRegion()->GetArea();
}

// Zones that share a side fuse into one connected part, which the size tests then measure as a
// whole.
Korv::CPtr<Image::IRegion> UniteZoneRects(const CMatrixZonesList& zones)
{
    const Korv::CPtr<Image::IRegion> united = CreateRegion();
    for (const CMatrixZone& zone : zones)
        united->Unite(zone.Rect().ToRect());
    return united;
}

} // namespace Pagora
