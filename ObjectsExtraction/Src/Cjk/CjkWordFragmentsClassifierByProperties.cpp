/*
 * Scores fragments as text and as punctuation. A cheap pass rates punctuation and the fixed rules
 * and may settle the verdict; otherwise the trained models judge either the whole shape or the
 * symbols cut from the image. For symbols, the arrangement of the boxes and the quality of the
 * images are multiplied together. Image qualities travel through a shared cache:
 * ClassifySymbolImages fills it and CalculateSymbolsQuality only reads it, so the first must run
 * before the second. The batch entry point splits all its fragments first, so that their symbols
 * share batches.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierByProperties.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Cjk/CjkModels.h"
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentSplitter.h"
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"
#include "Platform/Classification/FeaturesCalculator.h"
#include "Platform/Classification/ImageClassifier.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/UniqueIdGenerator.h"
#include "Toolset/Images/RleMeasures.h"
#include "Toolset/Statistics/Histogram.h"

namespace Pagora {

namespace {

// The image that the host gives may hold none of a fragment's ink, and what has no ink has no symbols to split into.
bool hasInk(const Image::IImage& fragmentImage)
{
    // Has to be asked before a splitter is made, whose constructor treats an image without ink as
    // an internal error.
    return !GetBlackPixelsBoundingRect(fragmentImage).IsEmpty();
}

constexpr CPoints MinTextSize{2};
constexpr CPoints MaxTextSize{128};
// In pixels. The strokes of a thinner character run together.
constexpr int MinThicknessToSplit = 15;
// A longer fragment is taken for several characters.
constexpr Korv::rational MaxSingleSymbolElongation{3, 2};

CUniqueIdGenerator recordNumbers;

// The centres of the characters of a line scatter by well under a quarter of its thickness.
CQuality CalculateAlignmentQuality(const CCjkWordFragmentSymbols& symbols)
{
    const TOrientation orientation = symbols.Fragment().Orientation();
    const int thickness = symbols.Fragment().Thickness();
    // Each symbol adds its length at the position of its centre, so long symbols pull harder than
    // short ones. The centre must lie within the thickness, or at() throws. For a thickness of 40
    // the quality reaches its worst at a variance of 100, a deviation of 10 pixels; two equally
    // long symbols centred at 18 and 22 have a variance of just 4.
    std::vector<int> lengthByCenter(thickness);
    for (const CSRect& box : symbols.Boxes())
        lengthByCenter.at(box.Across(orientation).Center()) += box.Length(orientation);
    return FallingRamp(GetPositionVariance(lengthByCenter), 0, thickness * thickness / 16);
}

CQuality CalculateSizeSpreadQuality(const CCjkWordFragmentSymbols& symbols)
{
    // Slot 0 stands for size 1, hence the minus one below; empty boxes were dropped earlier, so no
    // size is 0. Here each symbol counts once, whatever its length.
    std::vector<int> countBySize(symbols.Fragment().Rect().LongerSide());
    for (const CSRect& box : symbols.Boxes())
        ++countBySize.at(box.LongerSide() - 1);
    const int64_t thickness = symbols.Fragment().Thickness();
    // Sizes may differ a good deal before it costs anything. For a thickness of 40 the ramp runs
    // from a variance of 400 to 6400, that is from a deviation of 20 pixels to one of 80.
    return FallingRamp(GetPositionVariance(countBySize), thickness * thickness / 4, 4 * thickness * thickness);
}

} // namespace

// What is known of one fragment so far.
struct CCjkWordFragmentsClassifierByProperties::CCjkWordFragmentQualities {
    const CWordFragment& Fragment;
    // Tells the records apart when debugging.
    int Number = recordNumbers.Next();
    // By the trained models.
    CQuality Word = WorstQuality;
    // By the fixed rules.
    CQuality Legacy = WorstQuality;
    CQuality Punctuation = WorstQuality;

    // The word quality only falls, so once it has lost to the rules no further factor matters.
    bool MultiplyWordQuality(CQuality factor)
    {
        // With a word quality of 80%, a legacy quality of 60% and a factor of 70%, the product is
        // 56%: the answer is false and the verdict stays at 60%. A tie also ends the work, as the
        // verdict would be the same.
        Word = MultiplyQualities(Word, factor);
        return Word > Legacy;
    }
    CVerdict Verdict() const { return {std::max(Word, Legacy), Punctuation}; }
};

// The word models are looked up by a fragment's orientation, so they must be given in the order
// horizontal, vertical.
CCjkWordFragmentsClassifierByProperties::CCjkWordFragmentsClassifierByProperties(
    int resolution, const CObjectClassifierOptions& options, const Image::IImage* pageImage) :
    CDebugInfoLogger(resolution),
    options(options),
    pageImage(pageImage), wordsClassifiers{CjkModels::Words(TOrientation::Horizontal, options.UseLowResClassifiers),
                              CjkModels::Words(TOrientation::Vertical, options.UseLowResClassifiers)},
    symbolsClassifier(CjkModels::Symbols()), seedsClassifier(CjkModels::Seeds(options.UseLowResClassifiers)),
    punctuationClassifier(CjkModels::Punctuation())
{}

CCjkWordFragmentsClassifierByProperties::CVerdict CCjkWordFragmentsClassifierByProperties::ClassifyWordFragment(
    const CWordFragment& fragment, const Image::IImage* fragmentImage) const
{
    CCjkWordFragmentQualities record{fragment};
    if (!PreClassify(record))
        CalculateTextQuality(record, fragmentImage);
    return record.Verdict();
}

std::vector<CCjkWordFragmentsClassifierByProperties::CVerdict>
CCjkWordFragmentsClassifierByProperties::ClassifyWordFragments(
    std::span<const CWordFragment* const> fragments, const CExtendedRleImage* pageRaster) const
{
    // Symbols are cut from the raster while their surroundings are counted on the page image, so
    // both must show the same page. Low-resolution classifiers are exempt because canSplit then
    // refuses every fragment and the raster goes unused.
    Korv::Assert(options.UseLowResClassifiers || pageRaster == nullptr || pageRaster->GetImage() == pageImage);

    std::vector<CCjkWordFragmentQualities> records;
    std::vector<CCjkWordFragmentSymbols> splits;
    // Not every fragment is split, so this leads from a split back to its record. If the first and
    // third of three fragments are split, it holds 0 and 2.
    std::vector<size_t> recordOfSplit;
    records.reserve(fragments.size());
    for (const CWordFragment* fragment : fragments) {
        records.push_back({*fragment});
        if (PreClassify(records.back()))
            continue;
        // RasterInfo can be dereferenced here because PreClassify settles fragments that have
        // none.
        const auto image = pageRaster != nullptr && canSplit(*fragment)
            ? pageRaster->CreateImage(fragment->Rect(), *fragment->RasterInfo())
            : nullptr;
        if (image != nullptr && hasInk(*image)) {
            splits.push_back(CCjkWordFragmentSplitterImpl(*fragment, *image).Split(TSplitMode::IntoSymbols));
            recordOfSplit.push_back(records.size() - 1);
        } else {
            records.back().Word = CalculateShapeQuality(*fragment);
        }
    }

    // One call for all the splits fills the batches across fragments. It must precede the loop,
    // which finds the qualities in the cache. Unlike in ClassifyBySymbols, images are classified
    // here even if the boxes alone would have decided.
    ClassifySymbolImages(splits);
    for (size_t index = 0; index < splits.size(); ++index)
        CalculateSplitQuality(records[recordOfSplit[index]], splits[index]);

    std::vector<CVerdict> verdicts;
    verdicts.reserve(records.size());
    for (const CCjkWordFragmentQualities& record : records)
        verdicts.push_back(record.Verdict());
    return verdicts;
}

CQuality CCjkWordFragmentsClassifierByProperties::CalculateWordQuality(
    const CWordFragment& fragment, const Image::IImage& fragmentImage, CQuality threshold) const
{
    // Also keeps the precondition of CalculateSymbolsQuality, which asserts that the fragment is
    // within the size range.
    if (IsOutOfSizeRange(fragment))
        return WorstQuality;
    const CQuality isolation = CalculateIsolationQuality(fragment, 1);
    const CCjkWordFragmentSymbols symbol =
        CCjkWordFragmentSplitterImpl(fragment, fragmentImage).Split(TSplitMode::Whole);
    Korv::Assert(symbol.Count() == 1);
    // Multiplying by the symbol's quality could only lower the isolation further. With a threshold
    // of 50% and an isolation of 40%, the answer is 40% and the image classifier is not run.
    if (isolation < threshold)
        return isolation;
    ClassifySymbolImages({&symbol, 1});
    return MultiplyQualities(isolation, CalculateSymbolsQuality(symbol));
}

bool CCjkWordFragmentsClassifierByProperties::IsOutOfSizeRange(const CWordFragment& fragment) const
{
    // The minimum applies to the longer side, so a thin stroke is not too small, and the maximum
    // to the shorter, so a long line is not too big. At 360 pixels per inch the limits are 10 and
    // 640 pixels: a line of 3000 by 50 passes, a block of 700 by 700 does not.
    return fragment.Rect().LongerSide() < MinTextSize.ToPositivePixels(Resolution())
        || fragment.Rect().ShorterSide() > MaxTextSize.ToPositivePixels(Resolution());
}

bool CCjkWordFragmentsClassifierByProperties::canSplit(const CWordFragment& fragment) const
{
    return !options.UseLowResClassifiers && fragment.Thickness() >= MinThicknessToSplit;
}

// Does the cheap part, and tells whether that has settled the verdict.
bool CCjkWordFragmentsClassifierByProperties::PreClassify(CCjkWordFragmentQualities& record) const
{
    // Without raster information nothing can be measured, so every quality stays at its worst and
    // that is the verdict.
    if (record.Fragment.RasterInfo() == nullptr)
        return true;
    // Comes before the size check so that a fragment too small or too large for text still gets
    // its punctuation quality.
    record.Punctuation = CalculatePunctuationQuality(record.Fragment);
    if (IsOutOfSizeRange(record.Fragment))
        return true;
    // Must be set before the models run, since MultiplyWordQuality compares with it to decide when
    // to stop. At the best quality it can't be beaten, so the models are skipped.
    record.Legacy = CEuropeanObjectClassifierLegacy::ClassifyByProportions(Resolution(), options, record.Fragment);
    return record.Legacy == BestQuality;
}

// The verdict of the models, once the cheap part has left it open.
void CCjkWordFragmentsClassifierByProperties::CalculateTextQuality(
    CCjkWordFragmentQualities& record, const Image::IImage* fragmentImage) const
{
    // The scan for ink comes last, so it is made only for a fragment that could be split.
    if (fragmentImage != nullptr && canSplit(record.Fragment) && hasInk(*fragmentImage))
        ClassifyBySymbols(record, *fragmentImage);
    else
        record.Word = CalculateShapeQuality(record.Fragment);
}

void CCjkWordFragmentsClassifierByProperties::ClassifyBySymbols(
    CCjkWordFragmentQualities& record, const Image::IImage& fragmentImage) const
{
    const CCjkWordFragmentSymbols symbols =
        CCjkWordFragmentSplitterImpl(record.Fragment, fragmentImage).Split(TSplitMode::IntoSymbols);
    // Rating the boxes is cheap, so a fragment that they have already ruled out never reaches the
    // image classifier.
    if (!rateArrangement(record, symbols))
        return;
    ClassifySymbolImages({&symbols, 1});
    record.MultiplyWordQuality(CalculateSymbolsQuality(symbols));
}

// The symbols' images must have been classified.
void CCjkWordFragmentsClassifierByProperties::CalculateSplitQuality(
    CCjkWordFragmentQualities& record, const CCjkWordFragmentSymbols& symbols) const
{
    if (rateArrangement(record, symbols))
        record.MultiplyWordQuality(CalculateSymbolsQuality(symbols));
}

// Sets the word quality by the symbols' boxes alone, and tells whether their images can still make a difference.
bool CCjkWordFragmentsClassifierByProperties::rateArrangement(
    CCjkWordFragmentQualities& record, const CCjkWordFragmentSymbols& symbols) const
{
    // The record starts at the worst quality, from which no product could rise. The first factor
    // that brings the word quality down to the legacy one ends the chain; the partial product left
    // behind does no harm, because the verdict takes the better of the two.
    record.Word = BestQuality;
    return record.MultiplyWordQuality(CalculateIsolationQuality(record.Fragment, symbols.Count()))
        && record.MultiplyWordQuality(CalculateAlignmentQuality(symbols))
        && record.MultiplyWordQuality(CalculateSizeSpreadQuality(symbols));
}

CQuality CCjkWordFragmentsClassifierByProperties::CalculatePunctuationQuality(const CWordFragment& fragment) const
{
    return punctuationClassifier.Estimate(CExtendedRasterProperties(fragment), Resolution());
}

CQuality CCjkWordFragmentsClassifierByProperties::CalculateShapeQuality(const CWordFragment& fragment) const
{
    // A fragment 40 thick and up to 60 long goes to the seeds model as one character; from 61 on
    // it goes to the word model of its orientation.
    if (fragment.Length() <= MaxSingleSymbolElongation * fragment.Thickness())
        return seedsClassifier.Estimate(CExtendedRasterProperties(fragment), Resolution());
    const CTargetEstimator& classifier = wordsClassifiers[fragment.Orientation()];
    return classifier.Estimate(CFeaturesCalculator::CalculateCjkWordForWordFragmentsClassifierFeatures(
        classifier.GetFeaturesSet(), fragment.Rect(), fragment.Properties(), Resolution()));
}

// A lone symbol with foreign ink in and around it is more likely a piece of a picture.
CQuality CCjkWordFragmentsClassifierByProperties::CalculateIsolationQuality(
    const CWordFragment& fragment, int symbolCount) const
{
    if (symbolCount > 1 || pageImage == nullptr)
        return BestQuality;
    // A fragment of 80 by 80 gets a margin of 10, so an area of 100 by 100 is examined. Below a
    // longer side of 8 the margin is 0 and only ink inside the rectangle counts.
    const int margin = fragment.Rect().LongerSide() / 8;
    const CSRect surroundings = fragment.Rect().Inflated(margin, margin);
    const CSRect onPage = surroundings & CSRect(Image::GetImageSize(*pageImage));
    // What lies off the page counts as half black.
    const int64_t ink = CountBlackPixelsInShortRect(*pageImage, onPage) + (surroundings.Area() - onPage.Area()) / 2;
    // Taking away the fragment's own pixels leaves the foreign ink. For 80 by 80 the quality is at
    // its worst from 1600 such pixels on. If a strip of 10 by 100 lies off the page, it alone
    // contributes 500.
    return FallingRamp(ink - fragment.Properties().BlackPixelCount, 0, fragment.Rect().Area() / 4);
}

// Puts the quality of every symbol into the cache.
void CCjkWordFragmentsClassifierByProperties::ClassifySymbolImages(
    std::span<const CCjkWordFragmentSymbols> splits) const
{
    const CClassificationTarget target = CjkModels::SymbolTarget(symbolsClassifier);
    CCjkWordFragmentsClassifierCache& cache = CCjkWordFragmentsClassifierCache::GetInstance();
    std::vector<CCjkSymbolKey> keys;
    std::vector<Korv::CPtr<const CRLEImageData>> images;
    // Keys and images are filled and cleared together, since a result belongs to the key at the
    // same position.
    const auto classifyBatch = [&] {
        cache.AddResults(keys, symbolsClassifier.EstimateProbabilityForBatch(images, target));
        keys.clear();
        images.clear();
    };

    for (const CCjkWordFragmentSymbols& symbols : splits) {
        for (int index = 0; index < symbols.Count(); ++index) {
            const CCjkSymbolKey key = symbols.GetSymbolKey(index);
            // A symbol rated before, in this call or an earlier one, costs no further run of the
            // model.
            if (cache.Find(key))
                continue;
            keys.push_back(key);
            images.emplace_back(&symbols.GetSymbolImage(index));
            if (std::ssize(images) >= symbolsClassifier.GetBatchSize())
                classifyBatch();
        }
    }
    // Sends the last, partly filled batch. With a batch size of 32 and 70 new symbols, two batches
    // go out in the loop and the remaining 6 here.
    if (!images.empty())
        classifyBatch();
}

// The symbols must have been classified.
CQuality CCjkWordFragmentsClassifierByProperties::CalculateSymbolsQuality(const CCjkWordFragmentSymbols& symbols) const
{
    // Holds because PreClassify and CalculateWordQuality both turn away fragments outside the
    // range before any symbol is rated.
    Korv::Assert(!IsOutOfSizeRange(symbols.Fragment()));
    const CCjkWordFragmentsClassifierCache& cache = CCjkWordFragmentsClassifierCache::GetInstance();
    std::vector<CQualityPerPiece> pieces;
    for (int index = 0; index < symbols.Count(); ++index) {
        const std::optional<CQuality> quality = cache.Find(symbols.GetSymbolKey(index));
        Korv::Assert(quality.has_value());
        // Boxes and keys share their index. The length along the line goes with each quality as
        // the size of its piece.
        pieces.push_back({*quality, symbols.Boxes()[index].Length(symbols.Fragment().Orientation())});
    }
    return CombineQualities(pieces);
}

} // namespace Pagora
