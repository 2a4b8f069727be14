#include "ObjectsExtraction/Src/Zones/InvertedZonesExtractor.h"

#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "ObjectsExtraction/Src/Zones/WhiteWords.h"
#include "ObjectsExtraction/Src/Zones/ZoneCollection.h"
#include "ObjectsExtraction/Src/Zones/ZoneQuality.h"

namespace Pagora {
namespace {

bool isGood(const CZoneRecord& zone)
{
    return zone.Quality >= HalfQuality;
}

// Appends the good zones around the lines, and then the good ones that a second attempt finds inside the bad.
void addGoodZones(
    const CZoneShapesBuilder& builder, const CZoneRater& rater, const CLineCandidates& lines, CZoneRecords& goodZones)
{
    CZoneRecords zones = builder.ExtractZonesFromLines(lines);
    rater.RateZones(zones);
    std::copy_if(zones.begin(), zones.end(), std::back_inserter(goodZones), isGood);

    CZoneRecords badZones;
    std::remove_copy_if(zones.rbegin(), zones.rend(), std::back_inserter(badZones), isGood);
    CZoneRecords retried = builder.RetryLowQualityZones(badZones, lines);
    rater.RateZones(retried);
    std::copy_if(retried.begin(), retried.end(), std::back_inserter(goodZones), isGood);
}

CZoneRecords findZonesInBothOrientations(const CZoneSearch& search, const CRasterComponentsList& whiteComponents,
    const CExtendedRleImage* whiteImage, const CRasterComponentsList& blackComponents)
{
    CByOrientation<CWordFragmentsList> words;
    for (const TOrientation orientation : BothOrientations) {
        if (!search.IsFastMode || orientation == TOrientation::Horizontal)
            words[orientation] = BuildWhiteWordFragments(search, whiteComponents, orientation);
    }
    // On most pages no word could become a candidate, and the map of the black components is never needed.
    if (!HasPossibleWhiteWordCandidate(search, words.Horizontal)
        && !HasPossibleWhiteWordCandidate(search, words.Vertical))
        return {};

    CRasterComponentsMap blackMap(blackComponents);
    CByOrientation<CWhiteWordCandidates> wordCandidates;
    for (const TOrientation orientation : BothOrientations)
        wordCandidates[orientation] = SelectWhiteWordCandidates(search, words[orientation], blackMap);
    if (wordCandidates.Horizontal.IsEmpty() && wordCandidates.Vertical.IsEmpty())
        return {};

    // The good words of either orientation look for nearly white lines in both images; the zones measure the black
    // around their lines on the same images, and an area measured for a word is not measured again.
    CBlackAreas blackAreas(search, PrepareLineImages(search));
    CByOrientation<CLineFragmentsList> lines;
    CByOrientation<CLineCandidates> candidates;
    for (const TOrientation orientation : BothOrientations) {
        lines[orientation] = BuildWhiteTextLines(search, wordCandidates[orientation], blackAreas, orientation);
        candidates[orientation] = SelectInvertedLineCandidates(search, lines[orientation]);
    }
    RemoveCrossingCandidates(candidates);
    if (candidates.Horizontal.empty() && candidates.Vertical.empty())
        return {};
    if (!search.IsFastMode)
        RemoveComponentsInsideCandidates(blackMap, candidates);

    CZoneRecords zones;
    CExaminedParts examined;
    for (const TOrientation orientation : BothOrientations) {
        addGoodZones(CZoneShapesBuilder(search, blackAreas, blackMap, orientation, examined),
            CZoneRater(search, words[orientation], whiteImage), candidates[orientation], zones);
    }
    return zones;
}

CZoneRecords findZones(const CZoneSearch& search, const CComponentsWithRasters* pageComponents)
{
    // Fast mode takes the large black areas by their rectangles, and needs no strokes for their exact shapes.
    CComponentsWithRasters labelled;
    if (pageComponents == nullptr) {
        labelled = CRasterComponentsExtractor(search.Page)
                       .ExtractInStartOrder(search.IsFastMode ? TComponentRaster::Without : TComponentRaster::With);
    }
    const CComponentsWithRasters& black = pageComponents != nullptr ? *pageComponents : labelled;
    const auto blackAreas = BuildLargeBlackComponentsRegion(search, black);
    // Only the components serve from here on, and on a dense page the strokes would stay beside the white ones.
    labelled.RleImage = nullptr;
    // Most pages end here, without ever being inverted.
    if (blackAreas->IsEmpty())
        return {};
    // The holes of a black area are not in its region, but touch it.
    blackAreas->Grow(1, 1);

    // Only the rating of words by their pixels reads the white raster.
    CComponentsWithRasters white = ExtractRegionBlackSeparatorsAndComponents(
        search, search.Page, CZoneRater::ReadsWordPixels(search) ? TComponentRaster::With : TComponentRaster::Without);
    CRasterComponentsList whiteInBlackAreas;
    white.Components.MoveIf(whiteInBlackAreas,
        [&blackAreas](const CRasterComponentListNode& node) { return blackAreas->Intersects(node.Rect().ToRect()); });
    return findZonesInBothOrientations(search, whiteInBlackAreas, white.RleImage.Get(), black.Components);
}

} // namespace

CInvertedZonesExtractor::CInvertedZonesExtractor(const Image::IImage& image, TTextGraphicsType script) :
    CDebugInfoLogger(image), image(&image), script(script)
{
    // The search asks of the script whether it writes its letters apart, which only a known script answers.
    Korv::Assert(script >= TTextGraphicsType::Latin && script <= TTextGraphicsType::Universal);
}

void CInvertedZonesExtractor::Extract(CInvertedZonesList& zones) const
{
    zones.DeleteAll();
    const CZoneSearch search{.Page = *image,
        .Script = script,
        .IsAggressiveMode = IsAggressiveMode,
        .IsFastMode = IsFastMode,
        .TransposedPage = TransposedPage,
        .ShapeResults = ShapeResults};
    zones.Append(CollectZones(search, findZones(search, PageComponents)));
}

} // namespace Pagora
