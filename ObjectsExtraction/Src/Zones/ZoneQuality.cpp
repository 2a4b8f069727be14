#include "ObjectsExtraction/Src/Zones/ZoneQuality.h"

#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierByProperties.h"
#include "ObjectsExtraction/Src/Zones/WhiteComponents.h"
#include "ObjectsExtraction/Src/Zones/ZoneOutline.h"
#include "Platform/Objects/QualityUnion.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora {
namespace {

constexpr CQuality MaxIrregularZoneQuality{896};
// In pixels: beyond it a word weighs no more for being larger.
constexpr int64_t MaxWordMass = 8192;
constexpr int MaxBonusShares = 256;

// Large words weigh more, and so do those that are surely text and no punctuation.
int calculateWordCombinationWeight(const CWordFragment& word)
{
    const int64_t pixelCount = word.RasterInfo() != nullptr ? word.Properties().BlackPixelCount : word.Rect().Area();
    const int64_t mass = std::min(pixelCount + 1, MaxWordMass);
    const int64_t massOfMark = mass / 3;
    const int64_t massAsText =
        massOfMark + RoundedDivide((mass - massOfMark) * word.PunctuationQuality().Complement(), CQuality::Scale);

    const int certainty = MultiplyQualities(word.TextQuality(), word.TextQuality());
    const int trust = certainty - certainty / 4 + CQuality::Scale / 4;
    return RoundedDivide(trust * massAsText, CQuality::Scale) + 1;
}

// The mean text qualities, in percent, between which words go from worthless to fully convincing.
CInterval getTextQualityRange(const CZoneSearch& search)
{
    if (!search.IsSeparateLetters())
        return {-10, 70};
    return search.IsAggressiveMode ? CInterval{-5, 97} : CInterval{-1, 95};
}

// The length of outline in which one notch is to be expected.
CPoints getNotchPeriod(const CZoneSearch& search)
{
    if (!search.IsSeparateLetters())
        return CPoints{26};
    return search.IsAggressiveMode ? CPoints{36} : CPoints{10};
}

bool isNearlySquare(const CSRect& rect)
{
    return 2 * rect.LongerSide() < 3 * rect.ShorterSide();
}

} // namespace

void CZoneRater::RateZones(CZoneRecords& zones) const
{
    for (CZoneRecord& zone : zones)
        zone.Quality = CalculateZoneQuality(zone);
}

CQuality CZoneRater::CalculateZoneQuality(const CZoneRecord& zone) const
{
    const CWords inside = getObjectsInsideRegion(*zone.Region);
    if (inside.empty())
        return WorstQuality;
    return UniteQualities(MultiplyQualities(calculateShapeQuality(zone), calculateWordsQuality(inside)),
        calculateStrongWordsBonus(inside));
}

CZoneRater::CWords CZoneRater::getObjectsInsideRegion(const Image::IRegion& region) const
{
    CWords inside = GetObjectsInsideRect(CSRect(region.GetBoundingRect()), words);
    std::erase_if(inside, [&region](const CWordFragment* word) { return !region.Contains(word->Rect().ToRect()); });
    return inside;
}

CQuality CZoneRater::calculateShapeQuality(const CZoneRecord& zone) const
{
    const Image::IRegion& region = *zone.Region;
    const CSRect rect(region.GetBoundingRect());
    const int halfPerimeter = rect.Width() + rect.Height();
    const int64_t area = region.GetArea();
    const int smallText = search.MinTextSize();
    const int largeText = search.LargeTextSize();

    CQuality quality = MultiplyQualities(RisingRamp(rect.ShorterSide(), 0, 3 * smallText / 2),
        RisingRamp(rect.LongerSide(), -2 * smallText, 4 * smallText),
        RisingRamp(halfPerimeter, largeText / 8 + 1, 3 * largeText / 2 + 1),
        FallingRamp(zone.WhiteLinesOverlap, area / 32 + 1, area / 2 + 1));
    if (!IsRegionNearlyRectangular(region, 0)) {
        quality = MultiplyQualities(
            quality, calculateZoneSizeQuality(halfPerimeter), calculateZoneOutlineQuality(region, halfPerimeter));
    }
    return MultiplyQualities(quality, RisingRamp(CountBlackPixelsInRegion(search.Page, region), 0, 2 * area / 3));
}

// A small zone that is no rectangle is more likely a blot, or a bold black letter.
CQuality CZoneRater::calculateZoneSizeQuality(int halfPerimeter) const
{
    const int unit = search.IsAggressiveMode ? std::max(1, search.ZoneSizeUnit() / 2) : search.ZoneSizeUnit();
    return MultiplyQualities(RisingRamp(halfPerimeter, unit, 3 * unit), MaxIrregularZoneQuality);
}

CQuality CZoneRater::calculateZoneOutlineQuality(const Image::IRegion& region, int halfPerimeter) const
{
    const int maxNotches = RoundedDivide(halfPerimeter, search.Pixels(getNotchPeriod(search))) + 1;
    return FallingRamp(CountOutlineNotches(region, search.OnePoint() + 1), 0, maxNotches);
}

CQuality CZoneRater::calculateWordsQuality(const CWords& inside) const
{
    // A lone hieroglyph has no neighbours to vouch for it, so its pixels are looked at.
    if (ReadsWordPixels(search) && inside.size() == 1 && isNearlySquare(inside.front()->Rect()))
        return calculateInvertedWordQuality(*inside.front());

    std::vector<CQualityPerPiece> pieces;
    for (const CWordFragment* word : inside)
        pieces.push_back({word->TextQuality(), calculateWordCombinationWeight(*word)});
    const CQuality mean = CombineQualities(pieces);
    Korv::Assert(mean.IsDefined());

    const CInterval range = getTextQualityRange(search);
    return RisingRamp(RoundedDivide(mean * 100, CQuality::Scale), range.Begin, range.End);
}

CQuality CZoneRater::calculateInvertedWordQuality(const CWordFragment& word) const
{
    const auto image = Korv::NotNull(whiteImage).CreateImage(word.Rect(), Korv::NotNull(word.RasterInfo()));
    const CCjkWordFragmentsClassifierByProperties classifier(search.Resolution(), {}, nullptr);
    return classifier.CalculateWordQuality(word, *image, WorstQuality);
}

// The more words there are, the less each adds. A word adds its full share from three times its thickness on.
CQuality CZoneRater::calculateStrongWordsBonus(const CWords& inside) const
{
    const CQuality share = CQuality::FromRatio(2, std::min<int64_t>(std::ssize(inside) + 2, MaxBonusShares));
    CQuality bonus = WorstQuality;
    for (const CWordFragment* word : inside) {
        if (IsStrongInvertedWord(search, *word)) {
            const CQuality elongation = RisingRamp(word->Length(), word->Thickness(), 3 * word->Thickness() + 1);
            bonus = UniteQualities(bonus, MultiplyQualities(share, elongation));
        }
    }
    return bonus;
}

} // namespace Pagora
